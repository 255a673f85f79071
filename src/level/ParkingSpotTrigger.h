#pragma once
// The parking bay of game mode 1, under the mode-1 field names.
#include "level/ParkingSpot.h"

namespace bl {

class ParkingSpotTrigger : public ParkingSpot {
 public:
  static const ParkingSpotMode kMode;
  ParkingSpotTrigger() : ParkingSpot(kMode) {}
};

}  // namespace bl
