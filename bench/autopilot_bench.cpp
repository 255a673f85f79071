// The autopilot playing every level of every mode, headless, in one
// process: wall time, levels won and the process's peak resident memory
// (goal: under 150 MB). Then the largest gameplay scene loaded 100 times:
// resident memory after the 100th load against after the 10th (goal: no
// growth beyond 2%; the first loads fill caches that later ones reuse).
// And a million headless frames: the autopilot playing every level of every
// mode over and over in one game, the peak resident memory after the second
// pass against the peak during it, the first having filled the caches
// (goal: growth at most 2%).
// Each runs once: they are passes, not loops.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/HeadlessRunner.h"
#include "app/bot/Autoplay.h"
#include "platform/Engine.h"

namespace {

using namespace bl;
namespace fs = std::filesystem;

// VmHWM (peak) or VmRSS (now) of this process, MiB.
double residentMb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(status, line))
    if (line.rfind(prefix, 0) == 0) return std::strtod(line.c_str() + prefix.size(), nullptr) / 1024.0;
  return 0.0;
}

// Bytes the program holds on the heap now, MiB (glibc's count).
double heapInUseMb() { return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0); }

// A game over the shipped content on a scratch data folder.
struct Game {
  Game() {
    dir = (fs::temp_directory_path() / "bayline-autopilot-bench-XXXXXX").string();
    if (!mkdtemp(dir.data())) dir.clear();
    GameApp::Options options;
    options.dataDir = dir;
    options.recordingAds = true;
    app = std::make_unique<GameApp>(options);
    runner = std::make_unique<HeadlessRunner>(*app, 60);
  }
  // Starts the game in `scene` ("" for the first of the build order), or
  // marks the benchmark failed.
  bool start(benchmark::State& state, const std::string& scene) {
    std::string error;
    if (app->start(scene, error)) return true;
    state.SkipWithError(error.c_str());
    return false;
  }
  ~Game() {
    runner.reset();
    app.reset();
    std::error_code ec;
    if (!dir.empty()) fs::remove_all(dir, ec);
  }
  std::string dir;
  std::unique_ptr<GameApp> app;
  std::unique_ptr<HeadlessRunner> runner;
};

void BM_AutopilotAllLevels(benchmark::State& state) {
  for (auto _ : state) {
    Game game;
    if (!game.start(state, "")) return;
    Autoplay autoplay(*game.runner);
    std::ostringstream report;
    auto t0 = std::chrono::steady_clock::now();
    autoplay.run({}, report);
    state.counters["wall_s"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    int levels = 0, won = 0;
    std::string line;
    std::istringstream lines(report.str());
    while (std::getline(lines, line)) {
      if (line.find(" level ") == std::string::npos) continue;
      ++levels;
      if (line.find(" won") != std::string::npos) ++won;
    }
    state.counters["levels"] = levels;
    state.counters["won"] = won;
    state.counters["game_s"] = game.app->engine().time().time();
  }
  state.counters["peak_rss_mb"] = residentMb("VmHWM");
}
BENCHMARK(BM_AutopilotAllLevels)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_HundredSceneLoads(benchmark::State& state) {
  for (auto _ : state) {
    Game game;
    if (!game.start(state, "GamePlay")) return;
    Engine& engine = game.app->engine();
    std::string error;
    double at10 = 0;
    for (int i = 1; i <= 100; ++i) {
      if (!engine.loadSceneNow("GamePlay", &error)) {
        state.SkipWithError(error.c_str());
        return;
      }
      game.runner->runFrames(5);
      if (i == 10) at10 = residentMb("VmRSS");
    }
    const double at100 = residentMb("VmRSS");
    state.counters["rss_10_mb"] = at10;
    state.counters["rss_100_mb"] = at100;
    state.counters["growth_pct"] = at10 > 0 ? (at100 - at10) / at10 * 100.0 : 0.0;
  }
}
BENCHMARK(BM_HundredSceneLoads)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_MillionFrames(benchmark::State& state) {
  constexpr uint64_t kFrames = 1000000;
  for (auto _ : state) {
    Game game;
    if (!game.start(state, "")) return;
    Engine& engine = game.app->engine();
    Autoplay autoplay(*game.runner);
    const std::vector<std::string>& modes = Autoplay::modes();
    std::vector<int> counts;
    int pass = 0;
    for (const std::string& mode : modes) pass += counts.emplace_back(autoplay.levelCount(mode));
    // As the soak test measures: the first pass over every level fills the
    // caches (each scene's files parsed once and kept) and is not sampled;
    // the second, the first with every cache full, is the reference; the
    // peak after it, sampled after each level, is what a long session
    // grows to. (The first pass's own peak comes before the last mode's
    // files are kept, so against it the kept files read as growth.)
    const uint64_t first = engine.time().frameCount();
    int played = 0, won = 0;
    double rssWarm = 0, rssLater = 0, heapWarm = 0, heapLater = 0, warmFrames = 0;
    for (size_t m = 0; engine.time().frameCount() - first < kFrames; ++m) {
      const std::string& mode = modes[m % modes.size()];
      for (int level = 0; level < counts[m % modes.size()] && engine.time().frameCount() - first < kFrames; ++level) {
        std::string why;
        won += autoplay.play(mode, level, why).won;
        ++played;
        if (played == 2 * pass) warmFrames = static_cast<double>(engine.time().frameCount() - first);
        if (played <= pass) continue;
        const bool warming = played <= 2 * pass;
        double& rss = warming ? rssWarm : rssLater;
        double& heap = warming ? heapWarm : heapLater;
        rss = std::max(rss, residentMb("VmRSS"));
        heap = std::max(heap, heapInUseMb());
      }
    }
    if (played <= 2 * pass) {
      state.SkipWithError("the frames ran out before the warm-up's two passes were over: nothing to compare");
      return;
    }
    state.counters["frames"] = static_cast<double>(engine.time().frameCount() - first);
    state.counters["warm_frames"] = warmFrames;
    state.counters["levels"] = played;
    state.counters["won"] = won;
    state.counters["rss_warm_mb"] = rssWarm;
    state.counters["rss_later_mb"] = rssLater;
    state.counters["growth_pct"] = rssWarm > 0 ? (rssLater - rssWarm) / rssWarm * 100.0 : 0.0;
    // What the game itself holds, without the allocator's own growth.
    state.counters["heap_warm_mb"] = heapWarm;
    state.counters["heap_later_mb"] = heapLater;
  }
}
BENCHMARK(BM_MillionFrames)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
