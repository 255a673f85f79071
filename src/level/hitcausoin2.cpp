// The damage of the player's car in game mode 2: loses the level through
// GameManger2.
#include "level/hitcausoin2.h"

#include "gameplay/GameManger2.h"

namespace bl {

const VehicleDamageMode hitcausoin2::kMode{"CautionImg2", "HealthImg2", "PlayerHealth2", "DmgRate2", "SmokeFire2", [] {
                                             if (GameManger2::Instance2) GameManger2::Instance2->OnLevelFailed2();
                                           }};

BL_REGISTER_CLASS(hitcausoin2, [](auto& c) { VehicleDamage::describe(c, hitcausoin2::kMode); });

}  // namespace bl
