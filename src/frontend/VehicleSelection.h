#pragma once
// Showroom of mode 1 ("VehicleSelection"): back to "LevelSelection", select
// into "GamePlay".
#include "frontend/VehicleShowroom.h"

namespace bl {

class VehicleSelection : public VehicleShowroom {
 public:
  VehicleSelection();
};

}  // namespace bl
