#pragma once
// The first screen: the start panel for 1 s, the splash picture for 4 s, then
// the main menu. No input skips it and it shows no advert.
#include "platform/Behaviour.h"
#include "platform/Ref.h"

namespace bl {

class SplashAds : public Behaviour {
 public:
  static constexpr float kPanelSeconds = 1.f;   // scaled time
  static constexpr float kSplashSeconds = 4.f;  // scaled time

  Ref<Object> panel;   // the start panel, shown first
  Ref<Object> splash;  // the splash picture

  void start() override;

 private:
  Routine Loading();
};

}  // namespace bl
