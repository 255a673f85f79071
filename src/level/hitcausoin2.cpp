// The damage of the player's car in game mode 2, under the mode-2 field names.
#include "level/hitcausoin2.h"

namespace bl {

const VehicleDamageMode hitcausoin2::kMode{"CautionImg2", "HealthImg2", "PlayerHealth2", "DmgRate2", "SmokeFire2"};

BL_REGISTER_CLASS(hitcausoin2, [](auto& c) { VehicleDamage::describe(c, hitcausoin2::kMode); });

}  // namespace bl
