#pragma once
// A scrolling finish marker: its texture slides sideways with the game
// clock, on this marker's own copy of the material.
#include "platform/Behaviour.h"

namespace bl {

class finish_cylendeer : public Behaviour {
 public:
  float scrollSpeed = 0.5f;  // texture widths per second of game clock
  float value = 0.f;         // frames so far; the vertical offset (whole heights)

  void update() override;
};

}  // namespace bl
