#pragma once
// A collectable of the mode-3 levels: touching it with the player's car
// plays the coin sound, leaves a hit effect and removes it. It counts
// nothing.
#include "platform/Behaviour.h"

namespace bl {

class Coins_Checkpoints_Controller : public Behaviour {
 public:
  Ref<Object> Hit_Particle;  // template of the effect left where it stood

  void onTriggerEnter(Collider& other) override;
};

}  // namespace bl
