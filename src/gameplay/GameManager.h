#pragma once
// The level play manager of game mode 1 ("GamePlay"): the parking spot, the
// car's damage and the countdown report the end of a level to it through
// its LevelOutcome; GameManager::Instance is its class-level instance.
#include <string>

#include "gameplay/LevelPlayManager.h"

namespace bl {

class GameManager : public LevelPlayManager {
 public:
  static const LevelPlayMode kMode;
  // The manager of the running mode-1 scene; reads null once that scene is gone.
  static Ref<GameManager> Instance;

  GameManager() : LevelPlayManager(kMode) {}

  void Setlevel() { setLevel(); }
  void SetIdleCars() { setIdleCars(); }
  void OnLevelComplete() { complete(); }
  void OnLevelFailed() { fail(); }
  void OnButtonClick(std::string Type) { buttonClick(Type); }
  void revive() { reviveCar(); }

 protected:
  void claimInstance() override;
};

}  // namespace bl
