// The scene's sun: a directional light along its object's forward axis.
#include "platform/render/Light.h"

#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/Reflect.h"
#include "platform/render/RenderModel.h"

namespace bl {

Vec3 Light::direction() const { return glm::normalize(object().forward()); }

void Light::onEnabled() { engine().system<RenderModel>().added(*this); }
void Light::onDisabled() { engine().system<RenderModel>().removed(*this); }

BL_REGISTER_CLASS(Light, [](auto& c) {
  c.field("color", &Light::color);
  c.field("intensity", &Light::intensity);
  c.field("ambient", &Light::ambient);
});

}  // namespace bl
