#pragma once
// A bare level chooser for the tractor front end: stores the level number
// and loads "GamePlay" half a second later, with no showroom and no advert.
#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/ui/Button.h"

namespace bl {

class Main_Menu_Manager : public Behaviour {
 public:
  static constexpr float kLoadDelaySeconds = 0.5f;  // scaled time

  Ref<Button> Play_Btn;  // laid out by the scene; no step uses it

  void LevelSelect(int x);
  void LoadScene();
};

}  // namespace bl
