#pragma once
// The mode-3 vehicle's lives and finish: three knocks against hurdles lose
// the level, driving into the finish volume wins it.
#include "platform/Behaviour.h"

namespace bl {

class Truck_collision : public Behaviour {
 public:
  int32_t Level_Life = 3;  // lives left

  void start() override;
  void onCollisionEnter(const Collision& collision) override;
  void onTriggerEnter(Collider& other) override;
};

}  // namespace bl
