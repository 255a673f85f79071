#pragma once
// Showroom of mode 1 ("VehicleSelection"): back to "LevelSelection", select
// into "GamePlay".
#include "frontend/VehicleShowroom.h"

namespace bl {

class VehicleSelection : public VehicleShowroom {
 public:
  // The screen's class-level instance: declared for the scenes and tools
  // that name it; no step of the screen sets or reads it.
  static Ref<VehicleSelection> instance;

  VehicleSelection();
};

}  // namespace bl
