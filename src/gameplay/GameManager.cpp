// The level play manager of game mode 1 ("GamePlay"): mode-1 keys, scenes
// and the mode-1 level selection's current level.
#include "gameplay/GameManager.h"

#include "progress/ProgressStore.h"
#include "frontend/LevelSelection.h"

namespace bl {

const LevelPlayMode GameManager::kMode{"GameManager", "",         ProgressStore::kLevelIndex, ProgressStore::kMaxPlayed,
                                       ProgressStore::kIsNext,      "GamePlay", "LevelSelection", [] { return LevelSelection::Currentlevel; }};
Ref<GameManager> GameManager::Instance;

void GameManager::claimInstance() {
  if (!Instance) Instance = this;
}

BL_REGISTER_CLASS(GameManager, [](auto& c) {
  LevelPlayManager::describe(c, GameManager::kMode);
  c.op("Setlevel", &GameManager::Setlevel);
  c.op("SetIdleCars", &GameManager::SetIdleCars);
  c.op("OnLevelComplete", &GameManager::OnLevelComplete);
  c.op("OnLevelFailed", &GameManager::OnLevelFailed);
  c.op("OnButtonClick", &GameManager::OnButtonClick);
  c.op("revive", &GameManager::revive);
});

}  // namespace bl
