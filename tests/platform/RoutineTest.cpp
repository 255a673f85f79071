// Routines wait scaled time, real time, a frame or a condition, and stop for
// good when their object is deactivated or destroyed or their scene unloads.
// Delayed calls run a named operation after scaled seconds.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Engine.h"
#include "platform/Scene.h"

namespace bl {
namespace {

// Outlives the behaviours, so tests can read what a destroyed one did.
std::vector<std::string> gTrace;

// Each Routine method is a coroutine that records its progress, so a test can tell how far it got.
// Calling such a method only creates the routine; the body starts when the result is handed to
// startRoutine.
class Runner : public Behaviour {
 public:
  std::vector<std::string> steps;
  int pings = 0;
  int pongs = 0;
  bool flag = false;

  Routine waitScaled(float s) {
    steps.push_back("begin");
    co_await WaitSeconds{s};
    steps.push_back("end");
  }
  // Same shape as waitScaled, but it writes to the global trace, because the stop tests may
  // destroy this behaviour and its steps with it.
  Routine traced(float s) {
    gTrace.push_back("begin");
    co_await WaitSeconds{s};
    gTrace.push_back("end");
  }
  Routine waitReal(float s) {
    steps.push_back("begin");
    co_await WaitRealSeconds{s};
    steps.push_back("end");
  }
  Routine frames(int n) {
    for (int i = 0; i < n; ++i) {
      co_await NextFrame{};
      // The frame number is recorded after the wait, so each entry names the frame that resumed
      // the routine.
      steps.push_back("frame " + std::to_string(engine().time().frameCount()));
    }
  }
  Routine untilFlag(int* tests) {
    // The condition reads flag through this and counts its tests through the pointer, so both must
    // stay valid for as long as the routine waits.
    co_await WaitUntil{[this, tests] {
      ++*tests;
      return flag;
    }};
    steps.push_back("flag");
  }
  Routine destroyOwnObject() {
    co_await NextFrame{};
    engine().activeScene()->destroy(object());
    // This writes to a member right after destroy(), so the behaviour must stay in memory until
    // the routine reaches its next wait.
    steps.push_back("after destroy");
    co_await NextFrame{};
    steps.push_back("never");
  }
  Routine stopSelf() {
    // The stop is asked for while the body is still running; it takes effect at the next co_await,
    // which never resumes.
    stopAllRoutines();
    steps.push_back("still runs to its wait");
    co_await NextFrame{};
    steps.push_back("never");
  }
  Routine throwing() {
    co_await NextFrame{};
    throw std::runtime_error("boom");
  }
  void Ping() {
    ++pings;
    gTrace.push_back("ping");
  }
  void Pong() { ++pongs; }
  void PingAgainAtOnce() {
    ++pings;
    // Queues itself from inside its own call. If calls queued during a frame ran in that same
    // frame, this would never end.
    invoke("PingAgainAtOnce", 0.f);
  }
};
// invoke() and call() take these strings, so only methods listed here can be reached by name.
BL_REGISTER_CLASS(Runner, [](auto& c) {
  c.op("Ping", &Runner::Ping);
  c.op("Pong", &Runner::Pong);
  c.op("PingAgainAtOnce", &Runner::PingAgainAtOnce);
});

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gTrace.clear();
    // One object with a Runner is enough for most tests; the empty scene gives the unload case
    // somewhere to go.
    scenes.add("Level", [](Scene& s) { s.addRoot("Holder").addComponent<Runner>(); });
    scenes.add("Other", [](Scene&) {});
    engine.setSceneSource(&scenes);
    ASSERT_TRUE(engine.loadSceneNow("Level"));
    runner = engine.activeScene()->find("Holder")->getComponent<Runner>();
    // A frame of zero length passes before the test body, so frame counts do not start from zero
    // but no waiting time has been used up.
    engine.runFrame(0.f);
  }
  // Frames of `dt` real seconds until the routine reached "end"; -1 if never.
  int framesUntilEnd(float dt, int maxFrames) {
    // Counts from 1, so a routine that ends during the first frame gives 1. Only the last entry is
    // looked at, which suits the routines that push "end" as their final step.
    for (int i = 1; i <= maxFrames; ++i) {
      engine.runFrame(dt);
      if (!runner->steps.empty() && runner->steps.back() == "end") return i;
    }
    return -1;
  }
  Engine engine;
  CodeSceneSource scenes;
  Runner* runner = nullptr;
};

struct WaitCase {
  const char* name;
  bool real;
  float timeScale;
  int expectedFrames;  // frames of 0.1 s until it resumes; -1 none in 100
};

class Waits : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(Waits, ScaledWaitsFollowTheTimeScaleAndRealWaitsDoNot) {
  const WaitCase& c = GetParam();
  engine.time().setTimeScale(c.timeScale);
  runner->startRoutine(c.real ? runner->waitReal(1.f) : runner->waitScaled(1.f));
  // The body ran at once up to its first wait.
  EXPECT_EQ(runner->steps, std::vector<std::string>{"begin"});
  // At half speed a frame adds 0.05 s of game time, so 1 s takes 20 frames. At 0.0001, 100 frames
  // add up to only 0.001 s and the wait is still open, while a real wait needs 10 frames at any
  // scale.
  EXPECT_EQ(framesUntilEnd(0.1f, 100), c.expectedFrames);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Waits,
    ::testing::Values(WaitCase{"ScaledAtFullSpeed", false, 1.f, 10}, WaitCase{"ScaledAtHalfSpeed", false, 0.5f, 20},
                      WaitCase{"ScaledFrozen", false, 0.f, -1}, WaitCase{"ScaledCrawling", false, 0.0001f, -1},
                      WaitCase{"RealAtFullSpeed", true, 1.f, 10}, WaitCase{"RealFrozen", true, 0.f, 10},
                      WaitCase{"RealCrawling", true, 0.0001f, 10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, CrawlingTimeStillGetsThereEventually) {
  engine.time().setTimeScale(0.0001f);
  runner->startRoutine(runner->waitScaled(0.001f));
  // 0.001 s of game time at 0.0001 is 10 s of real time: 100 frames of 0.1 s.
  EXPECT_EQ(framesUntilEnd(0.1f, 200), 100);
}

TEST_F(RoutineTest, ZeroWaitResumesOnTheNextFrame) {
  runner->startRoutine(runner->waitScaled(0.f));
  // Only "begin" is there: a wait of zero still suspends instead of running straight on.
  EXPECT_EQ(runner->steps.size(), 1u);
  EXPECT_EQ(framesUntilEnd(0.1f, 5), 1);
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
  const uint64_t f = engine.time().frameCount();
  runner->startRoutine(runner->frames(3));
  // One frame more than the routine asks for, to show that it adds nothing once its loop is over.
  for (int i = 0; i < 4; ++i) engine.runFrame(0.1f);
  EXPECT_EQ(runner->steps, (std::vector<std::string>{"frame " + std::to_string(f + 1), "frame " + std::to_string(f + 2),
                                                     "frame " + std::to_string(f + 3)}));
}

TEST_F(RoutineTest, WaitUntilIsTestedOncePerFrame) {
  int tests = 0;
  runner->startRoutine(runner->untilFlag(&tests));
  for (int i = 0; i < 3; ++i) engine.runFrame(0.1f);
  // Three frames give exactly three tests, so starting the routine does not add one of its own.
  EXPECT_EQ(tests, 3);
  EXPECT_TRUE(runner->steps.empty());
  runner->flag = true;
  engine.runFrame(0.1f);
  EXPECT_EQ(runner->steps, std::vector<std::string>{"flag"});
  engine.runFrame(0.1f);
  // The count stays at 4 because a condition that has come true is not tested again.
  EXPECT_EQ(tests, 4);
}

struct StopCase {
  const char* name;
  std::function<void(Engine&, Object&)> act;
};

class Stops : public RoutineTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(Stops, RoutineStopsForGood) {
  runner->startRoutine(runner->traced(0.5f));
  GetParam().act(engine, runner->object());
  // 20 frames make 2 s, well past the 0.5 s wait, so a surviving routine would have added "end".
  // Only the global trace is read here, since some cases destroy the runner.
  for (int i = 0; i < 20; ++i) engine.runFrame(0.1f);
  EXPECT_EQ(gTrace, std::vector<std::string>{"begin"});
}

INSTANTIATE_TEST_SUITE_P(
    Table, Stops,
    ::testing::Values(StopCase{"Deactivated", [](Engine&, Object& o) { o.setActive(false); }},
                      StopCase{"DeactivatedAndBackAtOnce",
                               [](Engine&, Object& o) {
                                 // No frame runs between the two calls, so the routine has to be
                                 // dropped by the deactivation itself; a check made once per frame
                                 // would miss it.
                                 o.setActive(false);
                                 o.setActive(true);
                               }},
                      StopCase{"ParentDeactivated",
                               [](Engine& e, Object& o) {
                                 // The object's own active flag is not touched; it becomes
                                 // inactive only through its new parent.
                                 Object& p = e.activeScene()->addRoot("Parent");
                                 o.setParent(&p);
                                 p.setActive(false);
                               }},
                      StopCase{"Destroyed", [](Engine& e, Object& o) { e.activeScene()->destroy(o); }},
                      StopCase{"SceneUnloaded", [](Engine& e, Object&) { e.loadScene("Other"); }},
                      StopCase{"StoppedByHand",
                               [](Engine&, Object& o) { o.getComponent<Runner>()->stopAllRoutines(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, StopRoutineByIdLeavesOthersRunning) {
  RoutineId a = runner->startRoutine(runner->waitScaled(0.2f));
  runner->startRoutine(runner->waitScaled(0.2f));
  runner->stopRoutine(a);
  for (int i = 0; i < 3; ++i) engine.runFrame(0.1f);
  // Both bodies ran to their wait at the start, hence two "begin"; only the second routine lives
  // to write "end".
  EXPECT_EQ(runner->steps, (std::vector<std::string>{"begin", "begin", "end"}));
}

TEST_F(RoutineTest, RoutineThatDestroysItsOwnObjectStopsSafely) {
  runner->startRoutine(runner->destroyOwnObject());
  // The raw pointer is no use once the object is gone; the Ref turns false instead, which makes
  // the destruction testable.
  Ref<Runner> ref(runner);
  engine.runFrame(0.1f);
  EXPECT_FALSE(ref);
  // Further frames would resume the routine if it were still queued for a destroyed behaviour.
  engine.runFrame(0.1f);
  engine.runFrame(0.1f);
  EXPECT_EQ(engine.activeScene()->find("Holder"), nullptr);
}

TEST_F(RoutineTest, RoutineStoppingItselfRunsToItsWaitOnly) {
  // Id 0 means that no routine is left to stop: this one was already stopped when startRoutine
  // returned.
  EXPECT_EQ(runner->startRoutine(runner->stopSelf()), 0u);
  engine.runFrame(0.1f);
  EXPECT_EQ(runner->steps, std::vector<std::string>{"still runs to its wait"});
}

TEST_F(RoutineTest, FailingRoutineIsLoggedAndDropped) {
  runner->startRoutine(runner->throwing());
  engine.runFrame(0.1f);
  // A second frame shows that the exception did not escape and that the engine still runs.
  engine.runFrame(0.1f);
  bool logged = false;
  for (auto& l : engine.system().lines()) logged |= l.find("boom") != std::string::npos;
  EXPECT_TRUE(logged);
}

TEST_F(RoutineTest, InactiveBehaviourCannotStartARoutine) {
  runner->object().setActive(false);
  EXPECT_EQ(runner->startRoutine(runner->waitScaled(0.1f)), 0u);
  // Not even "begin" was recorded: a refused routine does not run up to its first wait.
  EXPECT_TRUE(runner->steps.empty());
}

struct InvokeCase {
  const char* name;
  float timeScale;
  float delay;
  int frames;  // of 0.1 s
  bool cancelPing;
  int expectedPings;
  int expectedPongs;
};

class Invokes : public RoutineTest, public ::testing::WithParamInterface<InvokeCase> {};

TEST_P(Invokes, DelayedCallsRunAfterScaledSecondsAndCancelByName) {
  const InvokeCase& c = GetParam();
  engine.time().setTimeScale(c.timeScale);
  // Ping is queued twice on purpose: equal calls are kept apart and both run, giving 2 pings,
  // while one cancel by name removes both and leaves Pong alone.
  runner->invoke("Ping", c.delay);
  runner->invoke("Ping", c.delay);
  runner->invoke("Pong", c.delay);
  if (c.cancelPing) runner->cancelInvoke("Ping");
  EXPECT_EQ(runner->isInvoking("Ping"), !c.cancelPing);
  for (int i = 0; i < c.frames; ++i) engine.runFrame(0.1f);
  EXPECT_EQ(runner->pings, c.expectedPings);
  EXPECT_EQ(runner->pongs, c.expectedPongs);
}

INSTANTIATE_TEST_SUITE_P(Table, Invokes,
                         ::testing::Values(InvokeCase{"NotYet", 1.f, 1.f, 9, false, 0, 0},
                                           InvokeCase{"Due", 1.f, 1.f, 10, false, 2, 1},
                                           InvokeCase{"CancelledByName", 1.f, 1.f, 20, true, 0, 1},
                                           InvokeCase{"FrozenTime", 0.f, 0.5f, 50, false, 0, 0},
                                           InvokeCase{"ZeroDelayRunsThisFrame", 1.f, 0.f, 1, false, 2, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, SelfRenewingZeroDelayCallRunsOncePerFrame) {
  runner->invoke("PingAgainAtOnce", 0.f);
  for (int i = 0; i < 5; ++i) engine.runFrame(0.1f);
  EXPECT_EQ(runner->pings, 5);
}

TEST_F(RoutineTest, UnknownOperationIsLoggedNotCalled) {
  runner->invoke("Nope", 0.f);
  // An unknown name is turned down when invoke() is called, so nothing is left pending.
  EXPECT_FALSE(runner->isInvoking("Nope"));
  EXPECT_FALSE(runner->call("Nope"));
  EXPECT_TRUE(runner->call("Ping"));
  EXPECT_EQ(runner->pings, 1);
  EXPECT_NE(engine.system().lines().back().find("Nope"), std::string::npos);
}

TEST_F(RoutineTest, DelayedCallOfDestroyedObjectNeverRuns) {
  runner->invoke("Ping", 0.1f);
  engine.activeScene()->destroy(runner->object());
  for (int i = 0; i < 5; ++i) engine.runFrame(0.1f);
  // The runner may no longer be read here, so the test relies on the trace that Ping also writes
  // to.
  EXPECT_TRUE(gTrace.empty());
}

}  // namespace
}  // namespace bl
