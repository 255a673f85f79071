// The checkpoint route: gates in order, only the current one listening and
// highlighted, the arrow on the current target, the final parking at the end.
#include <gtest/gtest.h>

#include <memory>

#include "level/Checkpoint.h"
#include "level/CheckpointController.h"
#include "level/LookAtTargetController.h"
#include "kit/SceneFixture.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace bl {
namespace {

// Builds a route of gates along Z at 10, 20, 30 and so on, with the final parking at 100. The
// tests call the gates' trigger handlers themselves, so nothing has to drive through them.
class CheckpointRouteTest : public test::SceneFixture {
 protected:
  void build(int gateCount, bool withArrow = true) {
    load([this, gateCount, withArrow](Scene& s) {
      auto plain = std::make_unique<Material>();
      auto lit = std::make_unique<Material>();
      // The raw pointers are kept for comparison before ownership moves to the scene; afterwards
      // the unique_ptrs are empty.
      mat1 = plain.get();
      mat2 = lit.get();
      s.addAsset(std::move(plain));
      s.addAsset(std::move(lit));
      if (withArrow) {
        Object& arrow = s.addRoot("Arrow");
        arrow.setTag("Arrow");
        arrow.addComponent<LookAtTargetController>();
      }
      Object& final = s.addRoot("Final");
      final.setTag("FinalParking");
      final.setLocalPosition({0, 0, 100});
      Object& route = s.addRoot("Route");
      auto* c = route.addComponent<CheckpointController>();
      c->mat1 = mat1;
      c->mat2 = mat2;
      for (int i = 0; i < gateCount; ++i) {
        Object& gate = route.addChild("Gate" + std::to_string(i));
        gate.setLocalPosition({0, 0, 10.f * (i + 1)});
        gate.addComponent<BoxCollider>()->isTrigger = true;
        gate.addComponent<Renderer>();
        // The order of this list is the order in which the gates must be passed.
        c->CheckpointsList.push_back(Ref<Checkpoint>(gate.addComponent<Checkpoint>()));
      }
      Object& car = s.addRoot("Car");
      car.setTag("Player");
      carShape = car.addComponent<BoxCollider>();
      Object& walker = s.addRoot("Walker");
      walkerShape = walker.addComponent<BoxCollider>();
    });
    // One frame runs before the tests look, so they see the route as the controller has set it up.
    frames(1);
    route = scene().find("Route")->getComponent<CheckpointController>();
  }
  Checkpoint& gate(int i) { return *route->CheckpointsList[i]; }
  const Material* look(int i) { return gate(i).object().getComponent<Renderer>()->sharedMaterial(); }
  Object* arrowTarget() { return scene().find("Arrow")->getComponent<LookAtTargetController>()->Target.get(); }
  // Calls the handler whether or not the gate is active, which lets a test enter a gate that was
  // already passed and hidden. Without `who` it is the player's car.
  void pass(int i, Collider* who = nullptr) { gate(i).onTriggerEnter(who ? *who : *carShape); }

  Material* mat1 = nullptr;
  Material* mat2 = nullptr;
  Collider* carShape = nullptr;
  Collider* walkerShape = nullptr;
  CheckpointController* route = nullptr;
};

TEST_F(CheckpointRouteTest, StartsOnTheFirstGateWithTheFinalParkingHidden) {
  build(3);
  EXPECT_FALSE(find("Final").activeSelf());
  EXPECT_EQ(route->CheckpointId, 0);
  EXPECT_EQ(route->CurrentCheckpoint.get(), &gate(0));
  EXPECT_EQ(look(0), mat2);
  EXPECT_EQ(look(1), mat1);
  EXPECT_EQ(look(2), mat1);
  EXPECT_EQ(arrowTarget(), &gate(0).object());
  // The listener list shows which gate is current: one entry on gate 0, none on the gate after it.
  EXPECT_EQ(gate(0).CheckpointActivated.size(), 1u);
  EXPECT_TRUE(gate(1).CheckpointActivated.empty());
}

TEST_F(CheckpointRouteTest, GatesCountOnlyInOrder) {
  build(3);
  pass(1);  // not current: nothing happens, it stays as the scene shows it
  EXPECT_EQ(route->CheckpointId, 0);
  EXPECT_EQ(look(1), mat1);
  EXPECT_TRUE(gate(1).object().activeSelf());

  pass(0);
  EXPECT_EQ(route->CheckpointId, 1);
  EXPECT_FALSE(gate(0).object().activeSelf());
  EXPECT_TRUE(gate(0).CheckpointActivated.empty());
  EXPECT_EQ(look(1), mat2);
  EXPECT_EQ(arrowTarget(), &gate(1).object());
  pass(0);  // a passed gate never listens again
  EXPECT_EQ(route->CheckpointId, 1);

  pass(1);
  pass(2);
  // After the last of three gates the id is 3, one past the last index, while CurrentCheckpoint
  // stays on gate 2.
  EXPECT_EQ(route->CheckpointId, 3);
  EXPECT_EQ(route->CurrentCheckpoint.get(), &gate(2));
  EXPECT_FALSE(gate(2).object().activeSelf());
  EXPECT_TRUE(gate(2).CheckpointActivated.empty());
  EXPECT_TRUE(find("Final").activeSelf());
  EXPECT_EQ(arrowTarget(), &find("Final"));
}

TEST_F(CheckpointRouteTest, SeveralShapesInOneStepAdvanceOnce) {
  build(3);
  pass(0);
  // Stands for a second collider of the same car reaching the gate in the same step; the id must
  // be 1, not 2.
  pass(0);
  EXPECT_EQ(route->CheckpointId, 1);
  EXPECT_EQ(route->CurrentCheckpoint.get(), &gate(1));
}

TEST_F(CheckpointRouteTest, OnlyThePlayersCarCounts) {
  build(2);
  // The walker has a collider but no "Player" tag, so the gate must stay current and visible.
  pass(0, walkerShape);
  EXPECT_EQ(route->CheckpointId, 0);
  EXPECT_TRUE(gate(0).object().activeSelf());
}

TEST_F(CheckpointRouteTest, OneGateRouteLeadsStraightToTheParking) {
  build(1);
  pass(0);
  EXPECT_FALSE(gate(0).object().activeSelf());
  EXPECT_TRUE(find("Final").activeSelf());
  EXPECT_EQ(arrowTarget(), &find("Final"));
}

TEST_F(CheckpointRouteTest, WithoutAnArrowTheRouteDoesNotStart) {
  build(2, /*withArrow=*/false);
  EXPECT_EQ(route->CurrentCheckpoint.get(), nullptr);
  // The parking is built active and hidden when the route starts, so seeing it here shows that the
  // start did not happen.
  EXPECT_TRUE(find("Final").activeSelf());
  pass(0);
  EXPECT_EQ(route->CheckpointId, 0);
  // Two gates have indices 0 and 1, so the empty reference added here is the "element 2" that
  // validate() must name.
  route->CheckpointsList.push_back(Ref<Checkpoint>());
  EXPECT_NE(route->validate().find("element 2"), std::string::npos);
  bool logged = false;
  for (auto& line : engine.system().lines()) logged = logged || line.find("\"Arrow\"") != std::string::npos;
  EXPECT_TRUE(logged);
}

// The arrow turns toward a target 90 degrees to its right.
class ArrowTest : public test::SceneFixture {
 protected:
  // Target and arrow differ only along X, so the arrow, which starts at yaw 0, has 90 degrees to
  // turn. No frame has run on return, so a test can still change the target.
  LookAtTargetController& build(bool smooth) {
    load([smooth](Scene& s) {
      s.addRoot("Target").setLocalPosition({10, 0, 0});
      auto* arrow = s.addRoot("Arrow").addComponent<LookAtTargetController>();
      arrow->smooth = smooth;
    });
    auto* arrow = find("Arrow").getComponent<LookAtTargetController>();
    arrow->Target = Ref<Object>(&find("Target"));
    return *arrow;
  }
  float yaw() { return yawDegrees(find("Arrow").forward()); }
};

TEST_F(ArrowTest, WithoutATargetItKeepsStill) {
  build(true).Target.reset();
  frames(3);
  EXPECT_NEAR(yaw(), 0.f, 1e-3f);
}

// The share of the way is damping times dt, at most 1. From 9 of 90 degrees in 1/60 s the damping
// is 6: 1/6 s gives exactly 1, and 0.5 s would give 3 but must stop at the target instead of
// overshooting.
TEST_F(ArrowTest, SmoothTurnTakesDampingTimesFrameTimeOfTheWay) {
  struct Case {
    float dt;
    float yaw;
  } cases[] = {{1.f / 60.f, 9.f}, {1.f / 6.f, 90.f}, {0.5f, 90.f}};
  for (auto c : cases) {
    // A new scene for each case, so the turn starts from yaw 0 again.
    build(true);
    frames(1, c.dt);
    EXPECT_NEAR(yaw(), c.yaw, 0.05f) << "dt " << c.dt;
  }
}

TEST_F(ArrowTest, SnapsWhenNotSmooth) {
  build(false);
  // The same frame length turns a smooth arrow by just 9 degrees, so 90 here can only come from
  // the snap.
  frames(1, 1.f / 60.f);
  EXPECT_NEAR(yaw(), 90.f, 0.01f);
}

}  // namespace
}  // namespace bl
