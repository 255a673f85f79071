// Cost of a real gameplay frame, headless: level 0 of the first parking
// mode with the car driving (every behaviour of the level, the vehicle kit,
// physics, UI, routines), at 60 fps of game time (50 Hz physics: 0.83
// Bullet steps a frame).
// Goals: a frame at least 2,000 times faster than real time; at most
// 1.5 us of it outside Bullet's steps (Bullet's own tick callbacks, called
// as each internal step starts and ends, time the steps: what lies between
// them, Bullet's few calls round the step included, counts as ours); no
// heap allocation in a steady-state frame.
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

constexpr float kFrame60 = 1.f / 60.f;

// Bullet's internal steps: how many, and the time spent inside them.
uint64_t gTicks = 0;
Clock::time_point gTickStart;
Clock::duration gInBullet{};
void tickStarts(btDynamicsWorld*, btScalar) { gTickStart = Clock::now(); }
void tickEnds(btDynamicsWorld*, btScalar) {
  gInBullet += Clock::now() - gTickStart;
  ++gTicks;
}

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

// The cost of reading the clock, taken off the time outside Bullet: what
// the two reads of each step and the frame's closing read add to it.
double clockReadSeconds() {
  constexpr int kReads = 100000;
  auto t0 = Clock::now();
  Clock::time_point last;
  for (int i = 0; i < kReads; ++i) benchmark::DoNotOptimize(last = Clock::now());
  return std::chrono::duration<double>(last - t0).count() / kReads;
}

// A 60 fps frame: the speed against real time, the time outside Bullet,
// and the steady-state allocations.
void BM_GameplayFrame60(benchmark::State& state) {
  if (!ready(state)) return;
  HeadlessRunner& runner = Level::get().runner();
  btDiscreteDynamicsWorld& world = Level::get().bullet();
  const double clockRead = clockReadSeconds();
  world.setInternalTickCallback(tickStarts, nullptr, true);
  world.setInternalTickCallback(tickEnds, nullptr, false);
  const uint64_t ticks = gTicks;
  gInBullet = {};
  uint64_t allocs = 0;
  double seconds = 0;
  for (auto _ : state) {
    const uint64_t before = bench::allocations();
    auto t0 = Clock::now();
    runner.runFrames(1);
    seconds += std::chrono::duration<double>(Clock::now() - t0).count();
    allocs += bench::allocations() - before;
  }
  world.setInternalTickCallback(nullptr, nullptr, true);
  world.setInternalTickCallback(nullptr, nullptr, false);
  const double n = static_cast<double>(state.iterations());
  const double steps = static_cast<double>(gTicks - ticks);
  const double bullet = std::chrono::duration<double>(gInBullet).count();
  state.counters["frame_us"] = seconds / n * 1e6;
  state.counters["x_realtime"] = kFrame60 / (seconds / n);
  state.counters["bullet_us"] = bullet / n * 1e6;
  state.counters["outside_bullet_us"] = (seconds - bullet - (steps + n) * clockRead) / n * 1e6;
  state.counters["steps_per_frame"] = steps / n;  // 50/60 while the game runs
  state.counters["allocs_per_frame"] = bench::countingAllocations() ? static_cast<double>(allocs) / n : -1.0;
}
// 1,800 frames: half a minute of play, well inside the level's countdown.
BENCHMARK(BM_GameplayFrame60)->Unit(benchmark::kMicrosecond)->Iterations(1800)->Repetitions(5);

}  // namespace

BENCHMARK_MAIN();
