// Trigger volumes report enter once, stay every step and exit once per body,
// also when the body or the trigger leaves the world inside the volume;
// collisions report enter once per pair to both objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

namespace bl {
namespace {

std::vector<std::string>* gLog = nullptr;

// Writes "<own name> <event> <other object's name>" for each callback.
class PhysicsProbe : public Behaviour {
 public:
  std::string destroyOnEnter;  // tag whose object this probe destroys on trigger enter
  bool deactivateOtherOnEnter = false;
  void onTriggerEnter(Collider& other) override {
    note("enter", other.bodyObject());
    if (!destroyOnEnter.empty() && other.bodyObject().tag() == destroyOnEnter)
      object().scene()->destroy(other.bodyObject());
    if (deactivateOtherOnEnter) other.bodyObject().setActive(false);
  }
  void onTriggerStay(Collider& other) override { note("stay", other.bodyObject()); }
  void onTriggerExit(Collider& other) override { note("exit", other.bodyObject()); }
  void onCollisionEnter(const Collision& c) override {
    ASSERT_NE(c.other, nullptr);
    ASSERT_NE(c.collider, nullptr);
    note("hit", *c.other);
  }

 private:
  void note(const char* what, const Object& other) {
    if (gLog) gLog->push_back(object().name() + " " + what + " " + other.name());
  }
};
BL_REGISTER_CLASS(PhysicsProbe, [](auto&) {});

int count(const std::vector<std::string>& log, const std::string& line) {
  int n = 0;
  for (auto& l : log)
    if (l == line) ++n;
  return n;
}

Object& ground(Scene& s) {
  Object& g = s.addRoot("Ground");
  g.setTag("Ground");
  g.setLocalPosition({0, -0.5f, 0});
  g.addComponent<BoxCollider>()->size = {60, 1, 60};
  return g;
}

Object& trigger(Scene& s, const char* name, Vec3 at, Vec3 size) {
  Object& t = s.addRoot(name);
  t.setTag("Finish");
  t.setLocalPosition(at);
  auto* box = t.addComponent<BoxCollider>();
  box->size = size;
  box->isTrigger = true;
  t.addComponent<PhysicsProbe>();
  return t;
}

Object& ball(Scene& s, const char* name, Vec3 at) {
  Object& b = s.addRoot(name);
  b.setTag("Player");
  b.setLocalPosition(at);
  b.addComponent<Rigidbody>()->mass = 2.f;
  b.addComponent<SphereCollider>()->radius = 0.5f;
  b.addComponent<PhysicsProbe>();
  return b;
}

class PhysicsTriggerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.setSceneSource(&scenes);
    gLog = &log;
  }
  void TearDown() override { gLog = nullptr; }
  void load(std::function<void(Scene&)> build) {
    scenes.add("T", std::move(build));
    ASSERT_TRUE(engine.loadSceneNow("T"));
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) engine.runFrame(0.02f);
  }
  Object& find(const char* path) { return *engine.activeScene()->find(path); }

  CodeSceneSource scenes;
  Engine engine;
  std::vector<std::string> log;
};

TEST_F(PhysicsTriggerTest, EnterStayExitOnBothSides) {
  load([](Scene& s) {
    ground(s);
    trigger(s, "Spot", {0, 1, 0}, {3, 2, 3});
    ball(s, "Car", {0, 0.5f, 0});
  });
  steps(10);
  EXPECT_EQ(count(log, "Spot enter Car"), 1);
  EXPECT_EQ(count(log, "Car enter Spot"), 1);
  EXPECT_EQ(count(log, "Spot stay Car"), 9);  // every step after the first
  EXPECT_EQ(count(log, "Car stay Spot"), 9);
  EXPECT_EQ(count(log, "Spot exit Car"), 0);
  // Moving the object teleports its body out of the volume.
  find("Car").setPosition({20, 0.5f, 0});
  log.clear();
  steps(5);
  EXPECT_EQ(count(log, "Spot exit Car"), 1);
  EXPECT_EQ(count(log, "Car exit Spot"), 1);
  EXPECT_EQ(count(log, "Spot stay Car"), 0);
  // The ground never reaches a trigger.
  EXPECT_EQ(count(log, "Spot enter Ground"), 0);
}

TEST_F(PhysicsTriggerTest, OneEnterPerBodyWithSeveralShapes) {
  load([](Scene& s) {
    ground(s);
    trigger(s, "Gate", {0, 1, 0}, {6, 2, 6});
    Object& car = s.addRoot("Car");
    car.setLocalPosition({0, 0.6f, 0});
    car.addComponent<Rigidbody>();
    car.addComponent<PhysicsProbe>();
    for (float z : {-1.f, 0.f, 1.f}) {
      Object& part = car.addChild("Part" + std::to_string(static_cast<int>(z + 1)));
      part.setLocalPosition({0, 0, z});
      part.addComponent<BoxCollider>()->size = {1, 0.5f, 0.8f};
    }
  });
  steps(20);
  EXPECT_EQ(count(log, "Gate enter Car"), 1);
  EXPECT_EQ(count(log, "Car enter Gate"), 1);
  EXPECT_EQ(count(log, "Car hit Ground"), 1);
  EXPECT_EQ(count(log, "Ground hit Car"), 0);  // the ground has no behaviour
}

TEST_F(PhysicsTriggerTest, CollisionEnterOncePerPairToBothObjects) {
  load([](Scene& s) {
    ground(s).addComponent<PhysicsProbe>();
    Object& b = ball(s, "Box", {0, 3, 0});
    (void)b;
  });
  steps(100);  // falls, bounces a little, rests
  EXPECT_EQ(count(log, "Box hit Ground"), 1);
  EXPECT_EQ(count(log, "Ground hit Box"), 1);
  // It rests on the ground: the body wrote its pose back.
  EXPECT_NEAR(find("Box").position().y, 0.5f, 0.05f);
}

// A body leaving the world inside a trigger, whichever way, reports one exit
// to each side whose behaviours still run, and nothing after.
struct LeaveCase {
  const char* name;
  std::function<void(Object& car, Object& spot)> leave;
  std::vector<std::string> expected;
};

class PhysicsLeaveTest : public PhysicsTriggerTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(PhysicsLeaveTest, ReportsOneExit) {
  load([](Scene& s) {
    ground(s);
    trigger(s, "Spot", {0, 1, 0}, {3, 2, 3});
    ball(s, "Car", {0, 0.5f, 0});
  });
  steps(5);
  ASSERT_EQ(count(log, "Spot enter Car"), 1);
  log.clear();
  GetParam().leave(find("Car"), find("Spot"));
  steps(5);
  EXPECT_EQ(log, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PhysicsLeaveTest,
    ::testing::Values(
        LeaveCase{"CarDestroyed", [](Object& car, Object&) { car.scene()->destroy(car); }, {"Spot exit Car"}},
        LeaveCase{"CarDeactivated", [](Object& car, Object&) { car.setActive(false); }, {"Spot exit Car"}},
        LeaveCase{"CarColliderDisabled",
                  [](Object& car, Object&) { car.getComponent<SphereCollider>()->setEnabled(false); },
                  {"Spot exit Car", "Car exit Spot"}},
        // Without its body the collider is static, which no trigger sees.
        LeaveCase{"CarBodyDisabled",
                  [](Object& car, Object&) { car.getComponent<Rigidbody>()->setEnabled(false); },
                  {"Spot exit Car", "Car exit Spot"}},
        LeaveCase{"SpotDestroyed", [](Object&, Object& spot) { spot.scene()->destroy(spot); }, {"Car exit Spot"}},
        LeaveCase{"SpotDeactivated", [](Object&, Object& spot) { spot.setActive(false); }, {"Car exit Spot"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTriggerTest, DestroyingInsideTheCallbackIsSafe) {
  load([](Scene& s) {
    ground(s);
    Object& spot = trigger(s, "Spot", {0, 1, 0}, {8, 2, 8});
    spot.getComponent<PhysicsProbe>()->destroyOnEnter = "Player";
    ball(s, "A", {-1, 0.5f, 0});
    ball(s, "B", {1, 0.5f, 0});
  });
  steps(10);
  // Each ball entered once and was destroyed in the trigger's callback; the
  // ball's own probe (dead) heard nothing more, the spot got one exit each.
  EXPECT_EQ(count(log, "Spot enter A"), 1);
  EXPECT_EQ(count(log, "Spot enter B"), 1);
  EXPECT_EQ(count(log, "Spot exit A"), 1);
  EXPECT_EQ(count(log, "Spot exit B"), 1);
  EXPECT_EQ(count(log, "Spot stay A"), 0);
  EXPECT_EQ(engine.activeScene()->find("A"), nullptr);
}

TEST_F(PhysicsTriggerTest, DeactivatingInsideTheCallbackDropsQueuedCallbacks) {
  load([](Scene& s) {
    ground(s);
    Object& spot = trigger(s, "Spot", {0, 1, 0}, {8, 2, 8});
    spot.getComponent<PhysicsProbe>()->deactivateOtherOnEnter = true;
    ball(s, "A", {0, 0.5f, 0});
  });
  steps(5);
  // The spot's enter deactivates A before A hears its own enter.
  EXPECT_EQ(log, (std::vector<std::string>{"Spot enter A", "Spot exit A"}));
}

TEST_F(PhysicsTriggerTest, CallbackOrderIsTheOrderBodiesEntered) {
  load([](Scene& s) {
    ground(s);
    trigger(s, "T1", {0, 1, 0}, {10, 2, 10});
    trigger(s, "T2", {0, 1, 0}, {10, 2, 10});
    ball(s, "A", {-2, 0.5f, 0});
    ball(s, "B", {2, 0.5f, 0});
  });
  steps(1);
  // Trigger pairs first, then contacts, each in the order the entries
  // joined the world (T1, T2, A, B).
  EXPECT_EQ(log, (std::vector<std::string>{"T1 enter A", "A enter T1", "T1 enter B", "B enter T1", "T2 enter A",
                                           "A enter T2", "T2 enter B", "B enter T2", "A hit Ground", "B hit Ground"}));
}

}  // namespace
}  // namespace bl
