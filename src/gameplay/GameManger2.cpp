// The level play manager of game mode 2 ("GamePlay2"): mode 2's names and
// its row of the game-mode table.
#include "gameplay/GameManger2.h"

namespace bl {

const LevelPlayMode GameManger2::kMode{
    {"GameManger2", "OnLevelComplete2", "OnLevelFailed2"}, "2", &GameModes::get(GameModes::Mode2), true};
Ref<GameManger2> GameManger2::Instance2;

void GameManger2::claimInstance() {
  if (!Instance2) Instance2 = this;
}

BL_REGISTER_CLASS(GameManger2, [](auto& c) {
  LevelPlayManager::describe(c, GameManger2::kMode);
  c.op("Setlevel2", &GameManger2::Setlevel2);
  c.op("SetIdleCars2", &GameManger2::SetIdleCars2);
  c.op("OnLevelComplete2", &GameManger2::OnLevelComplete2);
  c.op("OnLevelFailed2", &GameManger2::OnLevelFailed2);
  c.op("OnButtonClick2", &GameManger2::OnButtonClick2);
  c.op("revive2", &GameManger2::revive2);
});

}  // namespace bl
