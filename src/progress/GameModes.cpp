// The game's modes: their scenes, keys, level counts, next-level and unlock
// rules, and the level chosen for this run.
#include "progress/GameModes.h"

#include <climits>

#include "platform/SettingsStore.h"
#include "progress/ProgressStore.h"

namespace bl {

GameMode GameModes::table[kCount] = {
    {"1", "LevelSelection", "VehicleSelection", "GamePlay",
     ProgressStore::kLevelIndex, ProgressStore::kMaxPlayed, ProgressStore::kIsNext, ProgressStore::kFirstVisit,
     ProgressStore::kTotalCoins, 20, 18, 18},
    {"2", "LevelSelection2", "VechicalSelectoin2", "GamePlay2",
     ProgressStore::kLevelIndex2, ProgressStore::kMaxPlayed2, ProgressStore::kIsNext2, ProgressStore::kFirstVisit2,
     ProgressStore::kTotalCoins, 20, 18, 18},
    {"3", "LevelSelection3", "VechicalSelectoin_new", "GamePlay_Torvane",
     ProgressStore::kLevelIndex3, ProgressStore::kMaxPlayed3, ProgressStore::kNextLevel, ProgressStore::kFirstVisit3,
     ProgressStore::kTotalCoins, 20, 13, 18},
    // The truck mission keeps its level in the menu's static only, "Next"
    // goes on to every level the mission has, and a win on the highest
    // unlocked level always counts; its score label shows a key nothing
    // pays into.
    {"truck", "TruckMenu", "", "TruckMission",
     "", ProgressStore::kLevelsUnlocked, "", "",
     ProgressStore::kScore, 5, 4, INT_MAX},
};

GameMode* GameModes::named(std::string_view name) {
  for (GameMode& mode : table)
    if (name == mode.name) return &mode;
  return nullptr;
}

void GameMode::choose(SettingsStore& store, int level) {
  chosenLevel = level;
  if (!levelKey.empty()) store.setInt(levelKey, level);
}

}  // namespace bl
