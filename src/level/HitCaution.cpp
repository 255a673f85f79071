// The damage of the player's car in game mode 1, under the mode-1 field names.
#include "level/HitCaution.h"

namespace bl {

const VehicleDamageMode HitCaution::kMode{"CautionImg", "HealthImg", "PlayerHealth", "DmgRate", "SmokeFire"};

BL_REGISTER_CLASS(HitCaution, [](auto& c) { VehicleDamage::describe(c, HitCaution::kMode); });

}  // namespace bl
