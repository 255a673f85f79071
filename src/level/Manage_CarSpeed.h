#pragma once
// The mode-3 speed controls: they change the drag of the player's vehicle.
#include "platform/Behaviour.h"

namespace bl {

class Manage_CarSpeed : public Behaviour {
 public:
  static constexpr float kHighDrag = 0.5f;
  static constexpr float kLowDrag = 0.05f;

  void Speedup();    // drag 0.5
  void Speeddown();  // drag 0.05

 private:
  void setDrag(float drag);
};

}  // namespace bl
