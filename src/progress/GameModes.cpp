// The game's modes: their scenes, keys, level counts, next-level and unlock
// rules, and the level chosen for this run.
#include "progress/GameModes.h"

#include <climits>

#include "platform/SettingsStore.h"
#include "progress/ProgressStore.h"

namespace bl {

GameMode GameModes::table[kCount] = {
    {
        .name = "1",
        .levelSelectionScene = "LevelSelection",
        .vehicleScene = "VehicleSelection",
        .gameplayScene = "GamePlay",
        .levelKey = ProgressStore::kLevelIndex,
        .unlockKey = ProgressStore::kMaxPlayed,
        .nextKey = ProgressStore::kIsNext,
        .firstVisitKey = ProgressStore::kFirstVisit,
        .coinsKey = ProgressStore::kTotalCoins,
        .levelCount = 20,
        .lastDirectLevel = 18,
        .lastUnlockingLevel = 18,
    },
    {
        .name = "2",
        .levelSelectionScene = "LevelSelection2",
        .vehicleScene = "VechicalSelectoin2",
        .gameplayScene = "GamePlay2",
        .levelKey = ProgressStore::kLevelIndex2,
        .unlockKey = ProgressStore::kMaxPlayed2,
        .nextKey = ProgressStore::kIsNext2,
        .firstVisitKey = ProgressStore::kFirstVisit2,
        .coinsKey = ProgressStore::kTotalCoins,
        .levelCount = 20,
        .lastDirectLevel = 18,
        .lastUnlockingLevel = 18,
    },
    {
        .name = "3",
        .levelSelectionScene = "LevelSelection3",
        .vehicleScene = "VechicalSelectoin_new",
        .gameplayScene = "GamePlay_Torvane",
        .levelKey = ProgressStore::kLevelIndex3,
        .unlockKey = ProgressStore::kMaxPlayed3,
        .nextKey = ProgressStore::kNextLevel,
        .firstVisitKey = ProgressStore::kFirstVisit3,
        .coinsKey = ProgressStore::kTotalCoins,
        .levelCount = 20,
        .lastDirectLevel = 13,
        .lastUnlockingLevel = 18,
    },
    // The truck mission keeps its level in the menu's static only, "Next"
    // goes on to every level the mission has, and a win on the highest
    // unlocked level always counts; its score label shows a key nothing
    // pays into.
    {
        .name = "truck",
        .levelSelectionScene = "TruckMenu",
        .vehicleScene = "",
        .gameplayScene = "TruckMission",
        .levelKey = "",
        .unlockKey = ProgressStore::kLevelsUnlocked,
        .nextKey = "",
        .firstVisitKey = "",
        .coinsKey = ProgressStore::kScore,
        .levelCount = 5,
        .lastDirectLevel = 4,
        .lastUnlockingLevel = INT_MAX,
    },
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
