// Cost of a real gameplay frame, headless: level 0 of the first parking
// mode with the car driving (every behaviour of the level, the vehicle kit,
// physics, UI, routines), against the bare Bullet step of the very same
// world, alternated in one loop so both see the same state. The world
// keeps static bodies' bounds (setForceUpdateAllAabbs(false)) for both, so
// the ratio shows our layer's cost, not a Bullet setting.
// Goals: a frame at 50 Hz (one physics step each) at most 1.10 times the
// bare step; a 60 fps frame at least 1,000 times faster than real time;
// no heap allocation in a steady-state frame.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "AllocCounter.h"
#include "app/ControlScript.h"
#include "app/GameApp.h"
#include "app/HeadlessRunner.h"
#include "platform/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

using namespace bl;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr float kStep = 1.f / 50.f;
constexpr float kFrame60 = 1.f / 60.f;

// Bullet's own count of simulation steps, to show that every measured
// frame and every bare call really stepped the world once.
uint64_t gTicks = 0;
void countTick(btDynamicsWorld*, btScalar) { ++gTicks; }

// The game on the level, made once for all benchmarks.
class Level {
 public:
  static Level& get() {
    static Level level;
    return level;
  }
  bool ready() const { return ready_; }
  // The level from its start again, driving: a benchmark's frames must
  // stay gameplay frames, and a level left running long enough ends (its
  // countdown runs out and the game pauses).
  bool restart() {
    ready_ = false;
    if (!engine().loadSceneNow("GamePlay", &error_)) return false;
    ControlScript script(*runner_);
    runner_->holdDriving(DrivingInput{});
    for (const char* line : {"seconds 0.5", "press OkObj", "seconds 0.5"}) {
      std::string answer = script.execute(line);
      if (answer.rfind("error", 0) == 0) {
        error_ = std::string(line) + ": " + answer;
        return false;
      }
    }
    // A slow turn: the car keeps driving over the level's ground without
    // reaching the bay.
    runner_->holdDriving(DrivingInput{0.25f, 0.f, 0.8f, 0.f});
    runner_->runFrames(60);
    ready_ = true;
    return true;
  }
  const std::string& error() const { return error_; }
  Engine& engine() { return app_->engine(); }
  HeadlessRunner& runner() { return *runner_; }
  btDiscreteDynamicsWorld& bullet() { return engine().system<PhysicsWorld>().bulletWorld(); }

  ~Level() {
    runner_.reset();
    app_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

 private:
  Level() {
    dir_ = (fs::temp_directory_path() / "bayline-gameplay-bench-XXXXXX").string();
    if (!mkdtemp(dir_.data())) {
      error_ = "no scratch folder";
      return;
    }
    GameApp::Options options;
    options.dataDir = dir_;
    options.recordingAds = true;
    app_ = std::make_unique<GameApp>(options);
    runner_ = std::make_unique<HeadlessRunner>(*app_, 60);
    engine().settings().setInt("LevelIndex", 0);
    engine().settings().setInt("CarIndex", 0);
    if (!app_->start("GamePlay", error_)) return;
    restart();
  }

  std::string dir_;
  std::unique_ptr<GameApp> app_;
  std::unique_ptr<HeadlessRunner> runner_;
  std::string error_;
  bool ready_ = false;
};

bool ready(benchmark::State& state) {
  if (Level::get().ready() && Level::get().restart()) return true;
  state.SkipWithError(("the level did not start: " + Level::get().error()).c_str());
  return false;
}

// A 60 fps frame: the speed against real time and the steady-state
// allocations.
void BM_GameplayFrame60(benchmark::State& state) {
  if (!ready(state)) return;
  HeadlessRunner& runner = Level::get().runner();
  btDiscreteDynamicsWorld& world = Level::get().bullet();
  world.setInternalTickCallback(countTick);
  const uint64_t ticks = gTicks;
  uint64_t allocs = 0;
  double seconds = 0;
  for (auto _ : state) {
    const uint64_t before = bench::allocations();
    auto t0 = Clock::now();
    runner.runFrames(1);
    seconds += std::chrono::duration<double>(Clock::now() - t0).count();
    allocs += bench::allocations() - before;
  }
  world.setInternalTickCallback(nullptr);
  const double n = static_cast<double>(state.iterations());
  state.counters["frame_us"] = seconds / n * 1e6;
  state.counters["x_realtime"] = kFrame60 / (seconds / n);
  state.counters["steps_per_frame"] = static_cast<double>(gTicks - ticks) / n;  // 50/60 while the game runs
  state.counters["allocs_per_frame"] = bench::countingAllocations() ? static_cast<double>(allocs) / n : -1.0;
}
// 1,800 frames: half a minute of play, well inside the level's countdown.
BENCHMARK(BM_GameplayFrame60)->Unit(benchmark::kMicrosecond)->Iterations(1800)->Repetitions(5);

// The bare step alone, for scale.
void BM_BareBulletStep(benchmark::State& state) {
  if (!ready(state)) return;
  btDiscreteDynamicsWorld& world = Level::get().bullet();
  for (auto _ : state) world.stepSimulation(kStep, 1, kStep);
}
BENCHMARK(BM_BareBulletStep)->Unit(benchmark::kMicrosecond)->Iterations(1500)->Repetitions(5);

// A 50 Hz frame and a bare step of the same world, alternated.
void BM_GameplayFrameVersusBullet(benchmark::State& state) {
  if (!ready(state)) return;
  Level& level = Level::get();
  Engine& engine = level.engine();
  btDiscreteDynamicsWorld& world = level.bullet();
  double ours = 0, bare = 0;
  uint64_t allocs = 0, ourTicks = 0, bareTicks = 0;
  world.setInternalTickCallback(countTick);
  for (auto _ : state) {
    engine.input().beginFrame();
    engine.input().setDriving(level.runner().heldDriving());
    const uint64_t before = bench::allocations();
    auto t0 = Clock::now();
    const uint64_t ticks = gTicks;
    engine.runFrame(kStep);
    auto t1 = Clock::now();
    allocs += bench::allocations() - before;
    ourTicks += gTicks - ticks;
    const uint64_t between = gTicks;
    world.stepSimulation(kStep, 1, kStep);
    auto t2 = Clock::now();
    bareTicks += gTicks - between;
    ours += std::chrono::duration<double>(t1 - t0).count();
    bare += std::chrono::duration<double>(t2 - t1).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["frame_us"] = ours / n * 1e6;
  state.counters["bullet_us"] = bare / n * 1e6;
  state.counters["ratio"] = ours / bare;
  state.counters["steps_per_frame"] = static_cast<double>(ourTicks) / n;
  state.counters["steps_per_bare_call"] = static_cast<double>(bareTicks) / n;
  world.setInternalTickCallback(nullptr);
  state.counters["allocs_per_frame"] = bench::countingAllocations() ? static_cast<double>(allocs) / n : -1.0;
}
BENCHMARK(BM_GameplayFrameVersusBullet)->Unit(benchmark::kMicrosecond)->Iterations(1500)->Repetitions(5);

}  // namespace

BENCHMARK_MAIN();
