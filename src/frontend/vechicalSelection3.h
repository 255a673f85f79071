#pragma once
// Showroom of mode 3 ("VechicalSelectoin_new"): back to "LevelSelection3",
// select into "GamePlay_Torvane".
#include "frontend/VehicleShowroom.h"

namespace bl {

class vechicalSelection3 : public VehicleShowroom {
 public:
  // The screen's class-level instance: declared for the scenes and tools
  // that name it; no step of the screen sets or reads it.
  static Ref<vechicalSelection3> instance;

  vechicalSelection3();
};

}  // namespace bl
