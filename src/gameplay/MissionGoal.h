#pragma once
// The delivery bay of a truck mission level: the mission is won once the
// player's truck stands inside it, nearly stopped, facing the bay's way.
#include "platform/Behaviour.h"

namespace bl {

class MissionGoal : public Behaviour {
 public:
  // Below this speed (km/h, either way) the truck counts as parked.
  float stopBelowKmh = 3.f;
  // The truck's nose must point within this many degrees (seen from above)
  // of the bay's own forward; 180 takes it either way. A dock that must be
  // backed onto faces out of the dock, so a truck driven in nose first is
  // not delivered.
  float facingWithinDeg = 180.f;

  void onTriggerStay(Collider& other) override;
};

}  // namespace bl
