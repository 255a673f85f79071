#pragma once
// Turns a showroom exhibit slowly about the vertical axis, so the player
// sees the vehicle from every side.
#include "platform/Behaviour.h"

namespace bl {

class Turntable : public Behaviour {
 public:
  float degreesPerSecond = 20.f;  // scaled time; negative turns the other way

  void update() override;
};

}  // namespace bl
