// The frame loop calls behaviours and systems in a fixed order, steps physics
// at 50 Hz of scaled time, and applies destruction at the end of the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Engine.h"
#include "platform/Scene.h"

namespace bl {
namespace {

// Recorder behaviours and two engine systems append one string per hook to the vector gCalls
// points at, and the tests compare that log with an exact sequence. FrameTest loads an empty scene
// first and only then points gCalls at its own vector, so that load leaves no entries. TearDown
// clears the pointer before the fixture's engine is destroyed, so hooks run by the destruction log
// nothing. Tests build objects, drive runFrame with a chosen number of seconds and often clear the
// log between phases. Where the log would not show enough, small behaviours keep flags and
// counters instead.
std::vector<std::string>* gCalls = nullptr;
// Drops the entry when no test is listening, since hooks also fire while the fixture is being set
// up or destroyed.
void note(const std::string& what) {
  if (gCalls) gCalls->push_back(what);
}

// Puts its label before the hook name, so several instances can share one log and still be told
// apart.
class Recorder : public Behaviour {
 public:
  std::string label = "r";
  void awake() override { note(label + ":awake"); }
  void start() override { note(label + ":start"); }
  void fixedUpdate() override {
    note(label + ":fixedUpdate");
    // Sampled inside the fixed step, so a test can check that deltaTime reads the fixed step
    // length there and not the length of the frame.
    fixedDelta = engine().time().deltaTime();
  }
  void update() override { note(label + ":update"); }
  void lateUpdate() override { note(label + ":lateUpdate"); }
  void onEnabled() override { note(label + ":onEnabled"); }
  void onDisabled() override { note(label + ":onDisabled"); }
  void onDestroyed() override { note(label + ":onDestroyed"); }
  float fixedDelta = 0.f;
};
BL_REGISTER_CLASS(Recorder, [](auto& c) { c.field("label", &Recorder::label); });

// Records the system hooks while a test listens.
class HookRecorder : public EngineSystem {
 public:
  void frameStart() override { note("sys:frameStart"); }
  void fixedStep(float) override { note("sys:fixedStep"); }
  void afterFixedStep() override { note("sys:afterFixedStep"); }
  void afterUpdate() override { note("sys:afterUpdate"); }
  void afterLateUpdate() override { note("sys:afterLateUpdate"); }
  void frameEnd() override { note("sys:frameEnd"); }
  void sceneLoaded(Scene& s) override { note("sys:sceneLoaded " + s.name()); }
  void sceneUnloading(Scene& s) override { note("sys:sceneUnloading " + s.name()); }
};
BL_REGISTER_SYSTEM(HookRecorder, SystemOrder::Physics);

// Registered after HookRecorder but with a lower order: its hooks run first.
class EarlyHooks : public EngineSystem {
 public:
  void frameStart() override { note("early:frameStart"); }
  void frameEnd() override { note("early:frameEnd"); }
};
BL_REGISTER_SYSTEM(EarlyHooks, SystemOrder::Vehicle);

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.setSceneSource(&scenes);
    // The name has to be added before the load below, which asks the source to build it.
    scenes.add("Empty", [](Scene&) {});
    ASSERT_TRUE(engine.loadSceneNow("Empty"));
    gCalls = &calls;
  }
  void TearDown() override { gCalls = nullptr; }
  // The label is set only after addComponent returns, so a hook that runs inside addComponent is
  // logged under the default label r. During a scene build the hooks wait until the build is done
  // and carry the new label.
  Recorder* add(Object& o, std::string label) {
    auto* r = o.addComponent<Recorder>();
    r->label = std::move(label);
    return r;
  }
  // Looked up on each call, because a load replaces the active scene.
  Scene& scene() { return *engine.activeScene(); }
  std::vector<std::string> calls;
  Engine engine;
  CodeSceneSource scenes;
};

TEST_F(FrameTest, SceneLoadEnablesAwakesThenStartsAndRunsOneFrameInOrder) {
  scenes.add("Level", [this](Scene& s) {
    add(s.addRoot("A"), "a");
    add(s.addRoot("B"), "b");
  });
  ASSERT_TRUE(engine.loadSceneNow("Level"));
  // The old scene is announced as unloading before a new behaviour runs. Both objects get
  // onEnabled before either gets awake, and start is absent because it waits for the first frame.
  EXPECT_EQ(calls, (std::vector<std::string>{"sys:sceneUnloading Empty", "a:onEnabled", "b:onEnabled", "a:awake",
                                             "b:awake", "sys:sceneLoaded Level"}));
  calls.clear();
  // 0.02 s is exactly one fixed step, so the fixed hooks appear once. In that step the behaviours'
  // fixedUpdate comes before the systems' fixedStep.
  engine.runFrame(0.02f);
  EXPECT_EQ(calls, (std::vector<std::string>{"early:frameStart", "sys:frameStart", "a:start", "b:start",
                                             "a:fixedUpdate", "b:fixedUpdate", "sys:fixedStep", "sys:afterFixedStep",
                                             "a:update", "b:update", "sys:afterUpdate", "a:lateUpdate", "b:lateUpdate",
                                             "sys:afterLateUpdate", "early:frameEnd", "sys:frameEnd"}));
}

// Shows first that plain frames leave the version alone, then applies tree edits one at a time.
// The baseline v is raised after each edit, so every edit has to move the version by itself.
TEST_F(FrameTest, TreeVersionMovesOnlyWhenTheTreeChanges) {
  Object& a = scene().addRoot("A");
  uint64_t v = engine.treeVersion();
  engine.runFrame(0.005f);
  engine.runFrame(0.005f);
  EXPECT_EQ(engine.treeVersion(), v);
  // The order matters: disabling the Recorder needs it added first, child(0) needs B added just
  // before, and a is destroyed last because the other edits use it.
  const std::vector<std::function<void()>> changes = {
      [&] { a.addComponent<Recorder>(); },
      [&] { a.setActive(false); },
      [&] { a.setActive(true); },
      [&] { a.getComponent<Recorder>()->setEnabled(false); },
      [&] { a.addChild("B"); },
      [&] { a.child(0)->setParent(nullptr); },
      [&] { scene().destroy(a); },
  };
  for (size_t i = 0; i < changes.size(); ++i) {
    changes[i]();
    EXPECT_GT(engine.treeVersion(), v) << "change " << i;
    v = engine.treeVersion();
  }
}

// Compares addresses: repeated lookups in one engine give the same object, while a second engine
// alive at the same time has its own.
TEST_F(FrameTest, EachEngineOwnsOneOfEachSystem) {
  Engine other;
  EXPECT_EQ(&engine.system<HookRecorder>(), &engine.system<HookRecorder>());
  EXPECT_NE(&engine.system<HookRecorder>(), &other.system<HookRecorder>());
  EXPECT_EQ(&engine.system<HookRecorder>().engine(), &engine);
}

TEST_F(FrameTest, DisabledBehaviourAwakesButStartsOnlyOnceEnabled) {
  Object& o = scene().addRoot("A");
  auto* r = o.addComponent<Recorder>();
  r->label = "a";
  r->setEnabled(false);
  engine.runFrame(0.005f);
  // Entries labelled a may only be awake or onDisabled here, so a start or an update fails the
  // test. Entries with another label pass, such as those logged before the label was set.
  for (auto& c : calls) EXPECT_TRUE(c.rfind("a:", 0) != 0 || c == "a:awake" || c == "a:onDisabled") << c;
  calls.clear();
  // onEnabled is logged at once, ahead of the frame. The delayed start then runs in that frame,
  // before the first update.
  r->setEnabled(true);
  // Both frames together make 0.01 s, less than one 0.02 s step, so the expected log holds no
  // fixed hooks.
  engine.runFrame(0.005f);
  EXPECT_EQ(calls, (std::vector<std::string>{"a:onEnabled", "early:frameStart", "sys:frameStart", "a:start", "a:update",
                                             "sys:afterUpdate", "a:lateUpdate", "sys:afterLateUpdate", "early:frameEnd",
                                             "sys:frameEnd"}));
}

TEST_F(FrameTest, TreeOrderIsDepthFirst) {
  Object& a = scene().addRoot("A");
  Object& b = scene().addRoot("B");
  Object& a1 = a.addChild("A1");
  // Components are added in the order b, a1, a, yet the log runs a, a1, b: the position in the
  // tree decides, not the time of adding.
  add(b, "b");
  add(a1, "a1");
  add(a, "a");
  // The first frame uses up the start calls, so that the second one logs only what repeats in each
  // frame.
  engine.runFrame(0.005f);
  calls.clear();
  engine.runFrame(0.005f);
  EXPECT_EQ(calls, (std::vector<std::string>{"early:frameStart", "sys:frameStart", "a:update", "a1:update", "b:update",
                                             "sys:afterUpdate", "a:lateUpdate", "a1:lateUpdate", "b:lateUpdate",
                                             "sys:afterLateUpdate", "early:frameEnd", "sys:frameEnd"}));
}

struct StepCase {
  const char* name;
  float timeScale;
  std::vector<float> frames;  // real seconds of each frame
  int expectedSteps;
};

class PhysicsSteps : public FrameTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(PhysicsSteps, FixedStepsFollowScaledTime) {
  const StepCase& c = GetParam();
  Recorder* r = add(scene().addRoot("A"), "a");
  engine.time().setTimeScale(c.timeScale);
  for (float dt : c.frames) engine.runFrame(dt);
  // HookRecorder logs one entry per step, so counting them gives the number of steps over all
  // frames of the case.
  int steps = 0;
  for (auto& s : calls) steps += s == "sys:fixedStep";
  EXPECT_EQ(steps, c.expectedSteps);
  // Without a step fixedDelta still has its initial zero, and there is nothing to compare.
  if (steps > 0) {
    EXPECT_FLOAT_EQ(r->fixedDelta, Time::kFixedDelta);
  }
}

// Steps come from accumulated scaled time. Two frames of 0.03 s make 0.06 s, which is three steps
// of 0.02 s, because the first frame leaves 0.01 s for the second. At half speed a frame of 0.04 s
// counts as 0.02 s, one step. After the 2 s frame the time beyond the step limit is dropped, so
// the next 0.02 s adds just one step. In the crawl case 10 s shrink to 0.001 s, which never fills
// a step.
INSTANTIATE_TEST_SUITE_P(
    Table, PhysicsSteps,
    ::testing::Values(StepCase{"OnePerFiftieth", 1.f, {0.02f, 0.02f, 0.02f}, 3},
                      StepCase{"RemainderCarriesOver", 1.f, {0.03f, 0.03f}, 3},
                      StepCase{"SixtyHertzFrames", 1.f, std::vector<float>(60, 1.f / 60.f), 50},
                      StepCase{"LongFrameIsBounded", 1.f, {2.f}, Time::kMaxStepsPerFrame},
                      StepCase{"DroppedStepsDoNotPileUp", 1.f, {2.f, 0.02f}, Time::kMaxStepsPerFrame + 1},
                      StepCase{"HalfSpeed", 0.5f, {0.04f, 0.04f}, 2},
                      StepCase{"FrozenRunsNoStep", 0.f, {0.02f, 1.f, 5.f}, 0},
                      StepCase{"CrawlRunsAlmostNone", 0.0001f, std::vector<float>(100, 0.1f), 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameTest, DeactivationStopsPerFrameCallsUntilReactivated) {
  Object& parent = scene().addRoot("P");
  add(parent.addChild("C"), "c");
  engine.runFrame(0.005f);
  calls.clear();
  parent.setActive(false);
  // Deactivating the parent reaches the child's behaviour at once, without waiting for a frame.
  EXPECT_EQ(calls, (std::vector<std::string>{"c:onDisabled"}));
  // activeSelf is the object's own flag, while activeInHierarchy also depends on the ancestors.
  // The child's flag stays set, which is why reactivating the parent alone brings it back.
  EXPECT_FALSE(parent.child(0)->activeInHierarchy());
  EXPECT_TRUE(parent.child(0)->activeSelf());
  calls.clear();
  engine.runFrame(0.005f);
  // The system hooks go on even when no behaviour is active.
  EXPECT_EQ(calls, (std::vector<std::string>{"early:frameStart", "sys:frameStart", "sys:afterUpdate",
                                             "sys:afterLateUpdate", "early:frameEnd", "sys:frameEnd"}));
  calls.clear();
  parent.setActive(true);
  engine.runFrame(0.005f);
  // Started once only: reactivation brings back the calls, not start().
  EXPECT_EQ(calls, (std::vector<std::string>{"c:onEnabled", "early:frameStart", "sys:frameStart", "c:update",
                                             "sys:afterUpdate", "c:lateUpdate", "sys:afterLateUpdate", "early:frameEnd",
                                             "sys:frameEnd"}));
}

TEST_F(FrameTest, InactiveObjectAwakesWhenFirstActivated) {
  scenes.add("Level", [this](Scene& s) {
    Object& o = s.addRoot("Hidden");
    o.setActive(false);
    add(o, "h");
  });
  ASSERT_TRUE(engine.loadSceneNow("Level"));
  // Loading leaves the behaviour of an inactive object silent: neither awake nor onDisabled is
  // logged.
  for (auto& c : calls) EXPECT_EQ(c.find("h:"), std::string::npos) << c;
  calls.clear();
  // find also returns inactive objects, which this call depends on. Activation then runs onEnabled
  // and the postponed awake at once, while start still waits for a frame.
  scene().find("Hidden")->setActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"h:onEnabled", "h:awake"}));
}

// A behaviour that destroys another object during its update.
class Destroyer : public Behaviour {
 public:
  Ref<Object> victim;
  bool seenNull = false;
  void update() override {
    // Idle until a test sets victim, and idle again once the destroyed victim reads null.
    if (!victim) return;
    Object* v = victim.get();
    engine().activeScene()->destroy(*v);
    // Read right after destroy, within the same update, so it shows that the reference does not
    // wait for the end of the frame to become null.
    seenNull = !victim;
  }
};
BL_REGISTER_CLASS(Destroyer, [](auto& c) { c.field("victim", &Destroyer::victim); });

TEST_F(FrameTest, DestroyedObjectReadsNullAtOnceAndGoesAtFrameEnd) {
  Object& killer = scene().addRoot("Killer");
  Object& victim = scene().addRoot("Victim");
  add(victim.addChild("Child"), "child");
  // Refers to a descendant of the victim, to show that destroying a parent also makes references
  // to its children null.
  Ref<Object> childRef(victim.child(0));
  auto* d = killer.addComponent<Destroyer>();
  // Lets the child awake and start beforehand, so the log of the next frame holds only what the
  // destruction causes.
  engine.runFrame(0.005f);
  calls.clear();
  d->victim = Ref<Object>(&victim);
  engine.runFrame(0.005f);
  EXPECT_TRUE(d->seenNull);
  EXPECT_FALSE(childRef);
  EXPECT_EQ(scene().find("Victim"), nullptr);
  // The child's update did not run in the frame it was destroyed (it comes
  // after the destroyer in tree order); its teardown ran at the frame end.
  EXPECT_EQ(calls,
            (std::vector<std::string>{"early:frameStart", "sys:frameStart", "sys:afterUpdate", "sys:afterLateUpdate",
                                      "child:onDisabled", "child:onDestroyed", "early:frameEnd", "sys:frameEnd"}));
}

TEST_F(FrameTest, DestroyingParentAndChildInOneFrameIsSafe) {
  Object& p = scene().addRoot("P");
  Object& c = p.addChild("C");
  add(c, "c");
  // The child, its parent and the same parent again are all marked before the frame runs. The
  // objects exist until the frame ends, so p can still be passed a second time, and the overlap
  // must tear C down once only.
  scene().destroy(c);
  scene().destroy(p);
  scene().destroy(p);
  engine.runFrame(0.005f);
  EXPECT_EQ(scene().roots().size(), 0u);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "c:onDestroyed"), 1);
}

// Copies template objects: fields, children, references inside the copy.
class Holder : public Behaviour {
 public:
  float speed = 0.f;
  Ref<Object> part;
  Ref<Object> outside;
  bool awoken = false;
  int updates = 0;
  // Begins true and is only ever cleared, so a single update before start stays visible to the
  // test.
  bool startedBeforeUpdate = true;
  void awake() override { awoken = true; }
  void update() override {
    if (!started()) startedBeforeUpdate = false;
    ++updates;
  }
};
// Registers the three fields whose copied values the test checks. The flags and the counter are
// run-time state and are not registered.
BL_REGISTER_CLASS(Holder, [](auto& c) {
  c.field("speed", &Holder::speed);
  c.field("part", &Holder::part);
  c.field("outside", &Holder::outside);
});

TEST_F(FrameTest, InstantiateCopiesFieldsAndPointsInnerReferencesAtTheCopy) {
  Object& world = scene().addRoot("World");
  Object& tmpl = scene().addRoot("Template");
  Object& wheel = tmpl.addChild("Wheel");
  wheel.setTag("Wheel");
  wheel.setLocalPosition({1.f, 0.f, 0.f});
  auto* h = tmpl.addComponent<Holder>();
  h->speed = 7.5f;
  // Points inside the template, so the copy's part has to lead to the copy's own wheel. World lies
  // outside the template, so outside must keep pointing at the same object.
  h->part = Ref<Object>(&wheel);
  h->outside = Ref<Object>(&world);

  Object& copy = scene().instantiate(tmpl, nullptr, {0.f, 0.f, 10.f}, quatFromEulerDegrees({0.f, 90.f, 0.f}));
  auto* hc = copy.getComponent<Holder>();
  ASSERT_NE(hc, nullptr);
  EXPECT_NE(hc, h);
  // Instantiating into the active scene awakes the copy before the call returns, with no frame in
  // between.
  EXPECT_TRUE(hc->awoken);
  EXPECT_FLOAT_EQ(hc->speed, 7.5f);
  ASSERT_EQ(copy.childCount(), 1u);
  EXPECT_EQ(hc->part.get(), copy.child(0));
  EXPECT_EQ(hc->outside.get(), &world);
  EXPECT_EQ(copy.child(0)->tag(), "Wheel");
  // World pose of the copy's child follows the copy: yaw 90 turns +X into -Z.
  Vec3 p = copy.child(0)->position();
  // The wheel's local (1, 0, 0) becomes (0, 0, -1) under the yaw, and adding the copy's position
  // (0, 0, 10) gives z = 9.
  EXPECT_NEAR(p.x, 0.f, 1e-5f);
  EXPECT_NEAR(p.z, 9.f, 1e-5f);
  engine.runFrame(0.005f);
  EXPECT_EQ(hc->updates, 1);
  EXPECT_TRUE(hc->startedBeforeUpdate);
}

class Unregistered : public Behaviour {
 public:
  int updates = 0;
  void update() override { ++updates; }
};

// Running does not depend on registration: update is called and the type has a name, but the
// registry holds no entry under that name.
TEST_F(FrameTest, UnregisteredComponentStillRuns) {
  auto* u = scene().addRoot("U").addComponent<Unregistered>();
  engine.runFrame(0.005f);
  EXPECT_EQ(u->updates, 1);
  EXPECT_FALSE(u->typeName().empty());
  EXPECT_EQ(Registry::global().find(u->typeName()), nullptr);
}

TEST_F(FrameTest, FindsFirstActiveObjectWithTagAndChildrenByNameOrIndex) {
  Object& a = scene().addRoot("A");
  Object& b = a.addChild("B");
  Object& c = a.addChild("C");
  b.setTag("Player");
  c.setTag("Player");
  // Both children carry the tag and B comes first in the tree. Once B is inactive the search
  // passes over it and returns C.
  EXPECT_EQ(scene().findWithTag("Player"), &b);
  b.setActive(false);
  EXPECT_EQ(scene().findWithTag("Player"), &c);
  EXPECT_EQ(scene().findWithTag("Nobody"), nullptr);
  EXPECT_EQ(a.findChild("C"), &c);
  // B is inactive by now but still counts, so C keeps index 1. An index past the last child gives
  // null.
  EXPECT_EQ(a.child(1), &c);
  EXPECT_EQ(a.child(2), nullptr);
  EXPECT_EQ(scene().find("A/C"), &c);
  EXPECT_EQ(scene().find("A/X"), nullptr);
  EXPECT_EQ(c.path(), "A/C");
}

TEST_F(FrameTest, ReparentingKeepsWorldPose) {
  Object& a = scene().addRoot("A");
  a.setLocalPosition({5.f, 0.f, 0.f});
  a.setLocalEulerAngles({0.f, 90.f, 0.f});
  Object& b = scene().addRoot("B");
  b.setLocalPosition({5.f, 0.f, 3.f});
  const uint64_t before = b.transformVersion();
  b.setParent(&a);
  // The version moves on reparenting even though the world pose comes out the same, because the
  // local pose was rewritten.
  EXPECT_GT(b.transformVersion(), before);
  Vec3 p = b.position();
  EXPECT_NEAR(p.x, 5.f, 1e-5f);
  EXPECT_NEAR(p.z, 3.f, 1e-5f);
  // B lies 3 units along world +Z from A. A's yaw turns its local +X into world -Z, so that offset
  // is -3 on A's local X.
  EXPECT_NEAR(b.localPosition().x, -3.f, 1e-5f);
  // +Z forward of A, yawed 90, points along +X.
  EXPECT_NEAR(a.forward().x, 1.f, 1e-5f);
  // An object cannot become its own parent: the call leaves the existing parent in place.
  b.setParent(&b);
  EXPECT_EQ(b.parent(), &a);
}

}  // namespace
}  // namespace bl
