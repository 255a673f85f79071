#pragma once
// Ends a level of game mode 3: the finish pays the level's points and
// unlocks the next level (the completion panel follows 7 game seconds
// later), the last life lost shows the failure panel. The vehicle reports
// both through its LevelOutcome, where the first outcome of a play stands,
// so re-entering the finish pays nothing more. Also the pause, the panel
// buttons and the two gear buttons.
#include <string>
#include <vector>

#include "gameplay/LevelOutcome.h"
#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/ui/Text.h"

namespace bl {

class GP_Manager : public Behaviour, public LevelOutcome {
 public:
  static Ref<GP_Manager> Instance;

  static constexpr float kCompletePanelSeconds = 7.f;  // game time

  Ref<Object> Complete_Panel;
  Ref<Object> Failed_Panel;
  Ref<Object> Pause_Panel;
  int levelno_gp = 0;                 // the level played ("LevelIndex3")
  std::vector<int32_t> Total_Points;  // coin reward of each level
  Ref<Text> points_text;              // the reward, on the completion panel
  Ref<Text> Total_Points_text;

  GP_Manager();

  // One reward for every level of the scene's Game_Manager.
  std::string validate() const override;

  void start() override;

  void Complete() { complete(); }
  void Faild() { fail(); }
  void Paused();
  void GP_Buttons_Fun(std::string BTN);
  void Gear_Change(std::string d);
  // Bound by the scene to the bus camera's button; the level's look needs
  // nothing from it.
  void bus_camAnimationm() {}

 protected:
  // The reward and the unlock at once, the completion panel 7 s later; the
  // failure panel at once.
  void onComplete() override;
  void onFail() override;

 private:
  Routine complete_panel_delay();
  void home();
  void restart();
  void resume();
  void next();
};

}  // namespace bl
