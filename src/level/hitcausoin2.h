#pragma once
// The damage of the player's car in game mode 2: the same damage as mode 1,
// reporting to GameManger2 and known to the scenes (and the revive) by its
// suffixed field names.
#include "level/VehicleDamage.h"

namespace bl {

class hitcausoin2 : public VehicleDamage {
 public:
  static const VehicleDamageMode kMode;
  hitcausoin2() : VehicleDamage(kMode) {}

  // The mode-2 names of the shared fields.
  Ref<Object>& CautionImg2 = CautionImg;
  Ref<Object>& HealthImg2 = HealthImg;
  float& PlayerHealth2 = PlayerHealth;
  float& DmgRate2 = DmgRate;
  std::vector<Ref<Object>>& SmokeFire2 = SmokeFire;
};

}  // namespace bl
