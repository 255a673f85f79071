// A scene's sky, fog and ambient light.
#include "platform/render/Environment.h"

#include "platform/Engine.h"
#include "platform/Reflect.h"
#include "platform/render/RenderModel.h"

namespace bl {

// Checks run in order and the first failure's message is returned; an empty string means the
// settings passed.
std::string Environment::validate() const {
  // The negated form also rejects NaN. fogEnd must be strictly greater: 60 and 60 fails, since the
  // fog needs a distance over which to rise.
  if (!(fogStart >= 0.f && fogEnd > fogStart)) return "fogEnd must lie beyond fogStart, and fogStart not below 0";
  // Both ends are allowed: 0 gives no fog at any distance, while the default 0.85 leaves 15% of an
  // object's own colour at fogEnd.
  if (!(fogColor.a >= 0.f && fogColor.a <= 1.f)) return "fogColor's alpha (the most fog) must lie between 0 and 1";
  if (!(sunSize >= 0.f && sunSize <= 10.f)) return "sunSize must lie between 0 and 10 degrees";
  // An integer has no NaN, so a plain range test is enough here.
  if (particleBudget < 0 || particleBudget > 20000) return "particleBudget must lie between 0 and 20000";
  return {};
}

void Environment::onEnabled() { engine().system<RenderModel>().added(*this); }
void Environment::onDisabled() { engine().system<RenderModel>().removed(*this); }

BL_REGISTER_CLASS(Environment, [](auto& c) {
  c.field("skyColor", &Environment::skyColor);
  c.field("horizonColor", &Environment::horizonColor);
  c.field("groundColor", &Environment::groundColor);
  c.field("fogColor", &Environment::fogColor);
  c.field("fogStart", &Environment::fogStart);
  c.field("fogEnd", &Environment::fogEnd);
  c.field("ambientSky", &Environment::ambientSky);
  c.field("ambientGround", &Environment::ambientGround);
  c.field("sunSize", &Environment::sunSize);
  c.field("particleBudget", &Environment::particleBudget);
});

}  // namespace bl
