// The damage of the player's car in game mode 1: loses the level through
// GameManager.
#include "level/HitCaution.h"

#include "gameplay/GameManager.h"

namespace bl {

const VehicleDamageMode HitCaution::kMode{"CautionImg", "HealthImg", "PlayerHealth", "DmgRate", "SmokeFire", [] {
                                            if (GameManager::Instance) GameManager::Instance->OnLevelFailed();
                                          }};

BL_REGISTER_CLASS(HitCaution, [](auto& c) { VehicleDamage::describe(c, HitCaution::kMode); });

}  // namespace bl
