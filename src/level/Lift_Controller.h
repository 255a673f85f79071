#pragma once
// A lift in a multi-storey car park: its animation starts when the player's
// car drives onto its floor, and then plays on.
#include "platform/Behaviour.h"

namespace bl {

class Lift_Controller : public Behaviour {
 public:
  void onTriggerEnter(Collider& other) override;
};

}  // namespace bl
