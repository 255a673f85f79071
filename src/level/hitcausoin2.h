#pragma once
// The damage of the player's car in game mode 2: the same damage as mode 1,
// known to the scenes by its suffixed field names.
#include "level/VehicleDamage.h"

namespace bl {

class hitcausoin2 : public VehicleDamage {
 public:
  static const VehicleDamageMode kMode;
  hitcausoin2() : VehicleDamage(kMode) {}
};

}  // namespace bl
