#pragma once
// Showroom of mode 3 ("VechicalSelectoin_new"): back to "LevelSelection3",
// select into "GamePlay_Torvane".
#include "frontend/VehicleShowroom.h"

namespace bl {

class vechicalSelection3 : public VehicleShowroom {
 public:
  vechicalSelection3();
};

}  // namespace bl
