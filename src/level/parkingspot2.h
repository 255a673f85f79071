#pragma once
// The parking bay of game mode 2: the same bay as mode 1, known to the
// scenes by its suffixed field names.
#include "level/ParkingSpot.h"

namespace bl {

class parkingspot2 : public ParkingSpot {
 public:
  static const ParkingSpotMode kMode;
  parkingspot2() : ParkingSpot(kMode) {}
};

}  // namespace bl
