// A long session is as healthy at its end as after its first levels: the
// autopilot plays level after level of every mode in one process, and the
// resident memory stays within 2% of what it was after the warm-up, no line
// of the log is an error, and (under the sanitizer build) nothing leaks.
// BAYLINE_SOAK_LEVELS sets the count (200 by default; scripts/soak.sh 500).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/HeadlessRunner.h"
#include "app/bot/Autoplay.h"
#include "kit/GameProcess.h"
#include "platform/Engine.h"

#if defined(__SANITIZE_ADDRESS__)
#define BAYLINE_ASAN 1
// The sanitizer runtime's count of bytes in live allocations (g++ ships no
// header declaring it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace bl::test {
namespace {

long residentKb() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// Live heap bytes where the allocator can tell (the sanitizer build: its
// resident size also holds freed blocks kept in quarantine), else 0.
long liveHeapKb() {
#ifdef BAYLINE_ASAN
  return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
  return 0;
#endif
}

bool isErrorLine(const std::string& line) {
  return line.rfind("error", 0) == 0 || line.find("error:") != std::string::npos;
}

TEST(Soak, AutopilotPlaysManyLevelsWithFlatMemoryAndNoErrors) {
  const char* env = std::getenv("BAYLINE_SOAK_LEVELS");
  const int levels = env && std::atoi(env) > 0 ? std::atoi(env) : 200;
  TempFolder data("soak");
  GameApp::Options options;
  options.dataDir = data.path();
  options.contentDir = shippedContent();
  options.recordingAds = true;
  GameApp app(options);
  std::string error;
  ASSERT_TRUE(app.start("", error)) << error;
  HeadlessRunner runner(app, 60);
  Autoplay autoplay(runner);

  // The first pass over every level of every mode builds each scene once
  // and fills the caches; but a mode played early in it ran beside less
  // than it will later (the truck's models, say, are cached only after the
  // last mode's levels), so the baseline is the high-water mark of the
  // second pass, every level played with every cache full. The rest of
  // the session is held to it.
  const auto& modes = Autoplay::modes();
  std::vector<int> counts;
  int pass = 0;
  for (const auto& mode : modes) {
    counts.push_back(autoplay.levelCount(mode));
    ASSERT_GT(counts.back(), 0) << "mode " << mode;
    pass += counts.back();
  }
  const int warmUp = 2 * pass;
  ASSERT_LT(warmUp, levels) << "the session must outlast its warm-up of two passes (" << warmUp << " levels)";

  int played = 0, won = 0, errorLines = 0;
  long rssWarm = 0, heapWarm = 0, rssLater = 0, heapLater = 0;
  std::string firstError;
  for (size_t m = 0; played < levels; ++m) {
    const std::string& mode = modes[m % modes.size()];
    for (int level = 0; level < counts[m % modes.size()] && played < levels; ++level) {
      std::string why;
      won += autoplay.play(mode, level, why).won;
      ++played;
      for (const auto& line : app.engine().system().lines())
        if (isErrorLine(line) && errorLines++ == 0)
          firstError = "mode " + mode + " level " + std::to_string(level) + ": " + line;
      app.engine().system().clearLines();
      if (played <= pass) continue;  // filling the caches
      long& rss = played <= warmUp ? rssWarm : rssLater;
      long& heap = played <= warmUp ? heapWarm : heapLater;
      rss = std::max(rss, residentKb());
      heap = std::max(heap, liveHeapKb());
    }
  }
  EXPECT_EQ(errorLines, 0) << firstError;
  RecordProperty("levels", played);
  RecordProperty("won", won);
  RecordProperty("rss_kb_warm_up_peak", static_cast<int>(rssWarm));
  RecordProperty("rss_kb_later_peak", static_cast<int>(rssLater));
  std::printf(
      "soak: %d levels (%d won), warm-up %d levels; resident peak %ld KiB in its second pass, %ld KiB after; "
      "live heap peak %ld KiB, then %ld KiB\n",
      played, won, warmUp, rssWarm, rssLater, heapWarm, heapLater);
#ifdef BAYLINE_ASAN
  // The quarantine of freed blocks grows the sanitizer build's resident size
  // on a schedule of its own; what the game holds there is the live heap.
  EXPECT_LE(heapLater, heapWarm + heapWarm / 50);
#else
  EXPECT_LE(rssLater, rssWarm + rssWarm / 50);
#endif
}

}  // namespace
}  // namespace bl::test
