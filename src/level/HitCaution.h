#pragma once
// The damage of the player's car in game mode 1, under the mode-1 field names.
#include "level/VehicleDamage.h"

namespace bl {

class HitCaution : public VehicleDamage {
 public:
  static const VehicleDamageMode kMode;
  HitCaution() : VehicleDamage(kMode) {}
};

}  // namespace bl
