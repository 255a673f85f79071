#pragma once
// Showroom of mode 2 ("VechicalSelectoin2"): back to "LevelSelection2",
// select into "GamePlay2".
#include "frontend/VehicleShowroom.h"

namespace bl {

class vechicalSelection2 : public VehicleShowroom {
 public:
  vechicalSelection2();
};

}  // namespace bl
