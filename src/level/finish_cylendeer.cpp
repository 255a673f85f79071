// A scrolling finish marker: horizontal offset = game clock x scrollSpeed;
// the vertical offset counts frames, whole texture heights, so it shows no
// movement on a repeating texture.
#include "level/finish_cylendeer.h"

#include "platform/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace bl {

void finish_cylendeer::update() {
  value += 1.f;
  auto* renderer = object().getComponent<Renderer>();
  if (!renderer || !renderer->sharedMaterial()) return;
  // material() is this renderer's own copy: markers sharing the material
  // keep still.
  renderer->material()->mainTextureOffset = Vec2(static_cast<float>(engine().time().time()) * scrollSpeed, value);
}

BL_REGISTER_CLASS(finish_cylendeer, [](auto& c) {
  c.field("scrollSpeed", &finish_cylendeer::scrollSpeed);
  c.field("value", &finish_cylendeer::value);
});

}  // namespace bl
