// Spins its object about the world vertical at a steady rate of scaled time.
#include "frontend/Turntable.h"

#include "platform/Engine.h"

namespace bl {

void Turntable::update() {
  float radians = glm::radians(degreesPerSecond * engine().time().deltaTime());
  // Renormalised every frame so a long visit does not drift off unit length.
  object().setLocalRotation(glm::normalize(glm::angleAxis(radians, kUp) * object().localRotation()));
}

BL_REGISTER_CLASS(Turntable, [](auto& c) { c.field("degreesPerSecond", &Turntable::degreesPerSecond); });

}  // namespace bl
