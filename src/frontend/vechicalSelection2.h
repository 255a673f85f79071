#pragma once
// Showroom of mode 2 ("VechicalSelectoin2"): back to "LevelSelection2",
// select into "GamePlay2".
#include "frontend/VehicleShowroom.h"

namespace bl {

class vechicalSelection2 : public VehicleShowroom {
 public:
  // The screen's class-level instance: declared for the scenes and tools
  // that name it; no step of the screen sets or reads it.
  static Ref<vechicalSelection2> instance;

  vechicalSelection2();
};

}  // namespace bl
