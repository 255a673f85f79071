// The frame loop calls behaviours and systems in a fixed order, and the
// physics step runs at 50 Hz of scaled time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Engine.h"
#include "platform/Scene.h"

namespace bl {
namespace {

// Records the callbacks a frame makes, so that their order can be compared as a list of strings.
// Recorder appends "label:callback" to the vector gCalls points at, which the fixture sets before
// each test and clears afterwards. A test registers a scene builder, loads the scene, then runs
// frames and compares the list, emptying it between stages.
std::vector<std::string>* gCalls = nullptr;

class Recorder : public Behaviour {
 public:
  std::string label = "r";
  void awake() override { note("awake"); }
  void start() override { note("start"); }
  void fixedUpdate() override { note("fixedUpdate"); }
  void update() override { note("update"); }
  void lateUpdate() override { note("lateUpdate"); }
  void onEnabled() override { note("onEnabled"); }
  void onDisabled() override { note("onDisabled"); }
  void onDestroyed() override { note("onDestroyed"); }
  void Ping() { note("Ping"); }

 private:
  void note(const char* what) {
    if (gCalls) gCalls->push_back(label + ":" + what);
  }
};

BL_REGISTER_CLASS(Recorder, [](auto& c) {
  c.field("label", &Recorder::label);
  c.op("Ping", &Recorder::Ping);
});

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override { gCalls = &calls; }
  // Runs before the members are destroyed, so callbacks made while the engine is torn down are not
  // noted.
  void TearDown() override { gCalls = nullptr; }
  Recorder* add(Object& o, std::string label) {
    auto* r = o.addComponent<Recorder>();
    // The label is set after the component is added; a callback made inside addComponent would be
    // noted as "r:".
    r->label = std::move(label);
    return r;
  }
  std::vector<std::string> calls;
  Engine engine;
  CodeSceneSource scenes;
};

TEST_F(FrameTest, SceneLoadAwakesThenStartsThenRunsInOrder) {
  scenes.add("Level", [this](Scene& s) {
    add(s.addRoot("A"), "a");
    add(s.addRoot("B"), "b");
  });
  engine.setSceneSource(&scenes);
  ASSERT_TRUE(engine.loadSceneNow("Level"));
  EXPECT_EQ(calls, (std::vector<std::string>{"a:onEnabled", "b:onEnabled", "a:awake", "b:awake"}));
  calls.clear();
  // Start waits for the first frame, and 0.02 s is exactly one 50 Hz step, hence one fixedUpdate
  // each.
  engine.runFrame(0.02f);
  EXPECT_EQ(calls, (std::vector<std::string>{"a:start", "b:start", "a:fixedUpdate", "b:fixedUpdate", "a:update",
                                             "b:update", "a:lateUpdate", "b:lateUpdate"}));
}

TEST_F(FrameTest, DeactivationStopsCalls) {
  scenes.add("Level", [this](Scene& s) { add(s.addRoot("A"), "a"); });
  engine.setSceneSource(&scenes);
  ASSERT_TRUE(engine.loadSceneNow("Level"));
  engine.runFrame(0.01f);
  calls.clear();
  engine.activeScene()->find("A")->setActive(false);
  // onDisabled comes from within setActive, with no frame needed.
  EXPECT_EQ(calls, (std::vector<std::string>{"a:onDisabled"}));
  calls.clear();
  engine.runFrame(0.01f);
  EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace bl
