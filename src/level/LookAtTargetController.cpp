// The route's direction arrow: points at the current gate, or at the final
// parking once the route is done.
#include "level/LookAtTargetController.h"

#include <algorithm>

#include "platform/Engine.h"

namespace bl {

void LookAtTargetController::lateUpdate() {
  if (!Target) return;
  Quat desired = lookRotation(Target->position() - object().position(), kUp);
  if (!smooth) {
    object().setRotation(desired);
    return;
  }
  float t = std::clamp(engine().time().deltaTime() * damping, 0.f, 1.f);
  object().setRotation(glm::slerp(object().rotation(), desired, t));
}

BL_REGISTER_CLASS(LookAtTargetController, [](auto& c) {
  c.field("Target", &LookAtTargetController::Target);
  c.field("smooth", &LookAtTargetController::smooth);
  c.field("damping", &LookAtTargetController::damping);
});

}  // namespace bl
