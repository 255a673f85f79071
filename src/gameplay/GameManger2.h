#pragma once
// The level play manager of game mode 2 ("GamePlay2"): the same manager as
// mode 1 under the mode-2 names; GameManger2::Instance2 is its class-level
// instance.
#include <string>

#include "gameplay/LevelPlayManager.h"

namespace bl {

class GameManger2 : public LevelPlayManager {
 public:
  static const LevelPlayMode kMode;
  // The manager of the running mode-2 scene; reads null once that scene is gone.
  static Ref<GameManger2> Instance2;

  GameManger2() : LevelPlayManager(kMode) {}

  void Setlevel2() { setLevel(); }
  void SetIdleCars2() { setIdleCars(); }
  void OnLevelComplete2() { complete(); }
  void OnLevelFailed2() { fail(); }
  void OnButtonClick2(std::string Type2) { buttonClick(Type2); }
  void revive2() { reviveCar(); }

 protected:
  void claimInstance() override;
};

}  // namespace bl
