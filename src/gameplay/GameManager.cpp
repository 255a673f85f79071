// The level play manager of game mode 1 ("GamePlay"): mode 1's names and
// its row of the game-mode table.
#include "gameplay/GameManager.h"

namespace bl {

const LevelPlayMode GameManager::kMode{
    {"GameManager", "OnLevelComplete", "OnLevelFailed"}, "", &GameModes::get(GameModes::Mode1), false};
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
