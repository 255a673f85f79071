#pragma once
// Runs one parking level of game mode 1 or 2: sets up the chosen level and
// car, freezes the game behind the objective, and owns the two ends of the
// level (parked: unlock and coins; wrecked or out of time: failure), the
// pause, the revive and the panel buttons. The level's objects report to it
// through LevelOutcome, which keeps the first outcome of a play. GameManager
// (mode 1) and GameManger2 (mode 2) are this one class with their mode's
// names and game mode.
#include <cassert>
#include <string>
#include <string_view>
#include <vector>

#include "gameplay/LevelOutcome.h"
#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/ui/Text.h"
#include "progress/GameModes.h"

namespace bl {

// What differs between the two modes: the names the scenes and log lines
// use, and the mode's row of the game-mode table (keys, scenes, unlock rule
// and the level chosen on its level selection).
struct LevelPlayMode {
  LevelOutcome::Names names;  // "GameManager", "OnLevelComplete", ... (suffixed in mode 2)
  const char* suffix;         // appended to every field and most operation names
  GameMode* game;
  // Mode 2 hands the chosen car to the chase camera on `driveCamera`; in
  // mode 1 the camera follows the kit's player car by itself.
  bool handsCarToCamera;
};

class Timer;

class LevelPlayManager : public Behaviour, public LevelOutcome {
 public:
  // Game speed behind the pause, completion and failure panels: not 0, the
  // world crawls on at one ten-thousandth.
  static constexpr float kPanelTimeScale = 0.0001f;
  // Seconds put back on a countdown that ran out, when the player revives.
  static constexpr float kDefaultReviveSeconds = 30.f;

  // Scene fields, under their mode-1 names (mode 2 registers them suffixed).
  Ref<Object> ObjectiveBg;                // objective panel, shown at scene start
  Ref<Object> LevelCompletedBg;           // completion panel
  Ref<Object> LevelFailedBg;              // failure panel (holds the revive button)
  Ref<Object> LevelPausedBg;              // pause panel
  Ref<Object> LoadingBg;                  // shown while the scene restarts
  Ref<Object> PlayerCar;                  // chosen from AllCars at scene start
  std::vector<Ref<Object>> AllCars;       // one car per vehicle index, showroom order
  std::vector<Ref<Object>> IdleCarGroup;  // parked-car groups 0..4, shared by levels
  Ref<Object> PlayerPos;                  // "PlayerPos" child of the active level, found at start
  std::vector<Ref<Object>> Levels;        // one level object per level index
  std::vector<std::string> ObjStr;        // objective texts; the first is shown
  Ref<Text> ObjText;
  Ref<Text> CoinsText;      // the reward, on the completion panel
  Ref<Text> AdPanelText;    // "Level Paused" / "Level Failed"
  Ref<Object> driveCamera;  // the kit's chase camera (mode 2 only)
  float ReviveSeconds = kDefaultReviveSeconds;

  void start() override;

  // Set-up steps, run by start().
  void setLevel();
  void ShowObj();
  void setIdleCars();

  void buttonClick(const std::string& type);
  // Another chance after a failure: health, music, car sounds, time back in
  // play (and time on the countdown if it had run out). The banners stay as
  // the failure left them.
  void reviveCar();

  // The advert routine: after a frame, shows the panel named by `index`
  // ("CompleteAds", "FailAds", "PauseAds"; "GamplayAds" only waits),
  // rearranges the banners and lets the game crawl. Waits real time, so it
  // finishes while the game is frozen.
  Routine AdsCor(std::string index);
  void Links(std::string btn);

  // The countdown of this scene, for the coin reward.
  float secondsLeft() const override;
  // The level and car indexes actually played (after range checks).
  int levelIndex() const { return levelIndex_; }
  int carIndex() const { return carIndex_; }
  const LevelPlayMode& mode() const { return mode_; }

  // The group of IdleCarGroup shown for level `level`, or -1 for none.
  static int idleGroupFor(int level);
  // Twice the seconds left, rounded half to even (30.5 s pays 60).
  static int32_t rewardFor(float secondsLeft);

  // Registers the fields and operations under the mode's names.
  template <class C>
  static void describe(ClassBuilder<C>& c, const LevelPlayMode& mode);

 protected:
  explicit LevelPlayManager(const LevelPlayMode& mode) : LevelOutcome(*this, mode.names), mode_(mode) {
    assert(mode.game);
  }
  // Stores this manager in its class-level instance unless a live one is held.
  virtual void claimInstance() = 0;

  // Completion: unlock, coins, jingle and the completion panel. Failure:
  // the failure panel and jingle.
  void onComplete() override;
  void onFail() override;

 private:
  std::string named(const char* base) const { return std::string(base) + mode_.suffix; }
  void startAds(const char* index);
  void setCarSoundsActive(bool active);

  // Buttons.
  void okObj();
  void pause();
  void restart();
  void resume();
  void mainMenu();
  void next();

  const LevelPlayMode& mode_;
  Ref<Timer> timer_;  // the scene's countdown, found at start
  int levelIndex_ = 0;
  int carIndex_ = 0;
  RoutineId pauseAds_ = 0;
};

template <class C>
void LevelPlayManager::describe(ClassBuilder<C>& c, const LevelPlayMode& mode) {
  using M = LevelPlayManager;
  auto n = [&](const char* base) { return std::string(base) + mode.suffix; };
  c.field(n("ObjectiveBg"), static_cast<Ref<Object> C::*>(&M::ObjectiveBg)).required();
  c.field(n("LevelCompletedBg"), static_cast<Ref<Object> C::*>(&M::LevelCompletedBg)).required();
  c.field(n("LevelFailedBg"), static_cast<Ref<Object> C::*>(&M::LevelFailedBg)).required();
  c.field(n("LevelPausedBg"), static_cast<Ref<Object> C::*>(&M::LevelPausedBg)).required();
  c.field(n("LoadingBg"), static_cast<Ref<Object> C::*>(&M::LoadingBg)).required();
  c.field(n("PlayerCar"), static_cast<Ref<Object> C::*>(&M::PlayerCar));
  c.field(n("AllCars"), static_cast<std::vector<Ref<Object>> C::*>(&M::AllCars));
  c.field(n("IdleCarGroup"), static_cast<std::vector<Ref<Object>> C::*>(&M::IdleCarGroup));
  c.field(n("PlayerPos"), static_cast<Ref<Object> C::*>(&M::PlayerPos));
  c.field(n("Levels"), static_cast<std::vector<Ref<Object>> C::*>(&M::Levels));
  c.field(n("ObjStr"), static_cast<std::vector<std::string> C::*>(&M::ObjStr));
  c.field(n("ObjText"), static_cast<Ref<Text> C::*>(&M::ObjText)).required();
  c.field(n("CoinsText"), static_cast<Ref<Text> C::*>(&M::CoinsText)).required();
  c.field(n("AdPanelText"), static_cast<Ref<Text> C::*>(&M::AdPanelText)).required();
  if (mode.handsCarToCamera) c.field("driveCamera", static_cast<Ref<Object> C::*>(&M::driveCamera));
  c.field(n("ReviveSeconds"), static_cast<float C::*>(&M::ReviveSeconds));
  c.op("ShowObj", &M::ShowObj);
  c.op("Links", static_cast<void (C::*)(std::string)>(&M::Links));
}

}  // namespace bl
