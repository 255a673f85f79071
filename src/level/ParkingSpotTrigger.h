#pragma once
// The parking bay of game mode 1: wins the level through GameManager.
#include "level/ParkingSpot.h"

namespace bl {

class ParkingSpotTrigger : public ParkingSpot {
 public:
  static const ParkingSpotMode kMode;
  ParkingSpotTrigger() : ParkingSpot(kMode) {}
};

}  // namespace bl
