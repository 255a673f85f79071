// First run: every key below gets its starting value unless it already holds
// one. Runs in the splash scene, before any screen reads "IsSoundOn" with a
// default of 0 (without it those screens would start muted). No flush: the
// store persists these writes at the end of the frame.
#include "progress/AllPrefrences.h"

#include <string_view>
#include <utility>

#include "progress/ProgressStore.h"

namespace bl {

namespace {
using K = ProgressStore;
// In the order they are written.
constexpr std::pair<std::string_view, int> kFirstRun[] = {
    {K::kCarIndex, 0},    {K::kControlIndex, 0}, {K::kAdsOn, 0},      {K::kIsSoundOn, 1},
    {K::kTotalCoins, 0},  {K::kMaxPlayed, 0},    {K::kLevelIndex, 0}, {K::kLevelIndex2, 0},
    {K::kLevelIndex3, 0}, {K::kMaxPlayed2, 0},   {K::kMaxPlayed3, 0},
};
}  // namespace

void AllPrefrences::start() {
  ProgressStore store(engine());
  for (const auto& [key, value] : kFirstRun) store.writeIfMissing(key, value);
}

BL_REGISTER_CLASS(AllPrefrences, [](auto&) {});

}  // namespace bl
