// Scales a screen's reference-resolution layout to any window.
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/Reflect.h"

namespace bl {

float Canvas::scaleFor(Vec2 window) const {
  if (window.x <= 0.f || window.y <= 0.f || referenceResolution.x <= 0.f || referenceResolution.y <= 0.f) return 1.f;
  float match = glm::clamp(matchWidthOrHeight, 0.f, 1.f);
  // Upright, the window's width stands where a landscape window's height
  // does: compare it with the reference's height.
  Vec2 shape = portrait(window) ? Vec2(window.y, window.x) : window;
  float logWidth = std::log2(shape.x / referenceResolution.x);
  float logHeight = std::log2(shape.y / referenceResolution.y);
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

std::string Canvas::validate() const {
  if (referenceResolution.x <= 0.f || referenceResolution.y <= 0.f)
    return "referenceResolution must be positive in both directions";
  if (matchWidthOrHeight < 0.f || matchWidthOrHeight > 1.f) return "matchWidthOrHeight must lie in 0..1";
  return {};
}

BL_REGISTER_CLASS(Canvas, [](auto& c) {
  c.field("referenceResolution", &Canvas::referenceResolution);
  c.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
  c.field("sortOrder", &Canvas::sortOrder);
});

}  // namespace bl
