#pragma once
// The level play manager of game mode 2 ("GamePlay2"): the same manager as
// mode 1 under the mode-2 names; the parking spot, the car's damage and the
// countdown report to it through GameManger2::Instance2.
#include <string>
#include <vector>

#include "gameplay/LevelPlayManager.h"

namespace bl {

class GameManger2 : public LevelPlayManager {
 public:
  static const LevelPlayMode kMode;
  // The manager of the running mode-2 scene; reads null once that scene is gone.
  static Ref<GameManger2> Instance2;

  GameManger2() : LevelPlayManager(kMode) {}

  // The mode-2 names of the shared fields.
  Ref<Object>& ObjectiveBg2 = ObjectiveBg;
  Ref<Object>& LevelCompletedBg2 = LevelCompletedBg;
  Ref<Object>& LevelFailedBg2 = LevelFailedBg;
  Ref<Object>& LevelPausedBg2 = LevelPausedBg;
  Ref<Object>& LoadingBg2 = LoadingBg;
  Ref<Object>& PlayerCar2 = PlayerCar;
  std::vector<Ref<Object>>& AllCars2 = AllCars;
  std::vector<Ref<Object>>& IdleCarGroup2 = IdleCarGroup;
  Ref<Object>& PlayerPos2 = PlayerPos;
  std::vector<Ref<Object>>& Levels2 = Levels;
  std::vector<std::string>& ObjStr2 = ObjStr;
  Ref<Text>& ObjText2 = ObjText;
  Ref<Text>& CoinsText2 = CoinsText;
  Ref<Text>& AdPanelText2 = AdPanelText;

  void Setlevel2() { setLevel(); }
  void SetIdleCars2() { setIdleCars(); }
  void OnLevelComplete2() { completeLevel(); }
  void OnLevelFailed2() { failLevel(); }
  void OnButtonClick2(std::string Type2) { buttonClick(Type2); }
  void revive2() { reviveCar(); }

 protected:
  void claimInstance() override;
};

}  // namespace bl
