#pragma once
// Runs the truck mission (build index 7): the level chosen on the truck menu
// with the stored truck on its "StartingPoint" marker, the instruction,
// pause, win and failure panels, the horn, and "Menu", "Restart" and "Next".
// The delivery bay and the clock report the end through its LevelOutcome,
// where the first of win or failure stands; a win on the highest unlocked
// level unlocks one more.
#include <string>
#include <vector>

#include "gameplay/LevelOutcome.h"
#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Text.h"

namespace bl {

class MissionClock;

class GameManager22 : public Behaviour, public LevelOutcome {
 public:
  static Ref<GameManager22> Inst;

  // The pause slows the world to this fraction instead of freezing it.
  static constexpr float kPauseTimeScale = 0.002f;
  static constexpr float kButtonOffSeconds = 0.5f;  // game time

  std::vector<Ref<Object>> Levels;
  std::vector<Ref<Object>> Trucks;
  Ref<Object> Truck1aroows;
  Ref<Object> Truck2Aroows;
  Ref<Object> Env;
  Ref<Object> Win_Panel;
  Ref<Object> Failed_Panel;
  Ref<Object> PausePanal;
  Ref<Object> InstructionPanal;
  Ref<Object> EngineStartButtonOFF;
  Ref<Object> driveButtons;
  Ref<Object> PlayerStartingPoint;  // found by tag at scene start
  int Levelno = 0;
  int Truckno = 0;
  Ref<Text> MyText;  // the stored score
  int score = 0;
  Ref<Text> StartText;
  Ref<Object> TimeCounrterdisable;  // the time counter, shown while driving
  Ref<AudioSource> horn;

  void awake() override;
  void start() override;
  void update() override;

  GameManager22();

  void GamePlayFunc(std::string btn);
  void Win() { complete(); }
  void Failed() { fail(); }
  void HornSound();
  void offbutton();

  // The mission clock's time left.
  float secondsLeft() const override;

 protected:
  // The win counts the level; either end shows its panel and pauses the sound.
  void onComplete() override;
  void onFail() override;

 private:
  Routine butonoffdelay();
  void menu();
  void restart();
  void next();
  void pause();
  void resume();
  void skip();

  Ref<MissionClock> clock_;  // the scene's time counter, found at start
};

}  // namespace bl
