#pragma once
// The delivery bay of a truck mission level: the mission is won once the
// player's truck stands inside it, nearly stopped.
#include "platform/Behaviour.h"

namespace bl {

class MissionGoal : public Behaviour {
 public:
  // Below this speed (km/h, either way) the truck counts as parked.
  float stopBelowKmh = 3.f;

  void onTriggerStay(Collider& other) override;
};

}  // namespace bl
