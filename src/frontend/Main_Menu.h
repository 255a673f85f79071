#pragma once
// The tractor front end, one scene of panels: main panel, tractor showroom
// (camera glides to each tractor's viewpoint; buy with "Points", select an
// owned one), mode selection, two level grids ("level1" levels open in the
// first), quit, not-enough-points and loading panels. A level choice stores
// "level" and loads "GamePlay" 1 s later.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Material.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace bl {

class VehicleProperty;

class Main_Menu : public Behaviour {
 public:
  static constexpr float kSpecDelaySeconds = 0.8f;  // scaled, before a tractor's specs show
  static constexpr float kSceneDelaySeconds = 1.f;  // scaled, level choice to "GamePlay"
  static constexpr int32_t kLastAutoLevel = 13;     // highest stored "level" the next-level start moves on from

  int tempon = 0;                                // level of the automatic next-level start
  std::vector<Ref<Object>> Vehicle;              // showroom tractors, each with a VehicleProperty
  std::vector<Ref<Object>> CAR_POINTS;           // camera viewpoint per tractor
  std::vector<Ref<Object>> Vehicle_Spec_Object;  // per tractor; its first child shows the specs
  int index = 0;                                 // tractor in view
  Ref<Object> CAMERA;
  float SPEED = 3.f;  // per second: fraction of the remaining way covered is SPEED x frame time
  Ref<Object> Main_Menu_Panel;
  Ref<Object> Tractur_Selection_Panel;
  Ref<Object> Mode_Selection_Panel;
  Ref<Object> Mode1_Levels_Panel;
  Ref<Object> Quit_Game_Panel;
  Ref<Object> Mode2_Levels_Panel;
  Ref<Object> Not_Enough_Cashh_Panel;
  Ref<Object> Loading_Panel;
  Ref<Text> Total_Points_Text;
  Ref<Text> CarMenu_Points_Text;
  Ref<Text> LevelMenu_Points_Text;
  Ref<Text> Cars_Points_Text;  // price of the tractor in view
  Ref<Text> OWNED_Text;        // in place of the price for an owned tractor
  Ref<Button> buy_btn;
  Ref<Button> select_btn;
  std::vector<Ref<Button>> levelbuttons;  // first grid, in level order; each with an Image
  Ref<AudioSource> Button_click;          // laid out by the scene; no step uses it
  Sprite* Completed_Level = nullptr;
  Sprite* Locked_Level = nullptr;
  Sprite* Default_sprite = nullptr;  // the newest unlocked level
  Ref<Button> Sound_On;
  Ref<Button> Sound_Off;
  Ref<Object> Bg_Sound;  // laid out by the scene; no step uses it

  // The three tractor arrays must match, every tractor must carry its price,
  // and `index` must name one of them.
  std::string validate() const override;

  void start() override;
  void update() override;

  void Main_Menu_Buttons(std::string btn);
  void Vehicle_Selection(int value);
  void BuyFun();
  void SelectFun();
  void LevelSelect(int x);
  void Levels_Lock();
  void SOUND_ON();
  void SOUND_OFF();
  void link(std::string lnk);
  void button_click_sound();
  void Next_Scene();

 private:
  Routine carlight(int indexx);
  void startCarlight(int indexx);
  void showSpec(int tractor, bool on);
  bool inView(int tractor) const { return tractor >= 0 && static_cast<size_t>(tractor) < Vehicle.size(); }
  std::string unlockKey(int tractor) const;
  bool owned(int tractor) const;
  int32_t priceOf(int tractor) const;
  void glideCamera();

  // What a few panel buttons do besides switching panels.
  void revealSpec();  // "Play": the specs of the tractor in view, after the delay
  void hideSpec();    // "CS_Back"
  void quitGame();    // "Yes"

  RoutineId carlight_ = 0;  // the pending reveal of the specs card, replaced by each browse step
};

}  // namespace bl
