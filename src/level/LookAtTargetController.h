#pragma once
// The route's direction arrow: turns toward its target every frame, after
// everything else has moved.
#include "platform/Behaviour.h"

namespace bl {

class LookAtTargetController : public Behaviour {
 public:
  Ref<Object> Target;   // none at first
  bool smooth = true;   // turn gradually rather than snap
  float damping = 6.f;  // share of the turn per second when smooth

  void lateUpdate() override;
};

}  // namespace bl
