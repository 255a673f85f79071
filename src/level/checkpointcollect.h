#pragma once
// A link of a checkpoint chain: passing it with the player's car switches on
// the next link and removes this one.
#include "platform/Behaviour.h"

namespace bl {

class checkpointcollect : public Behaviour {
 public:
  Ref<Object> NextCheckPoint;  // switched on when this link is passed

  void onTriggerEnter(Collider& other) override;
};

}  // namespace bl
