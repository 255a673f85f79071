// A camera glide between two markers, applied only on frames with a press.
#include "cameras/camerarool.h"

#include <algorithm>

#include "platform/Engine.h"

namespace bl {

std::string camerarool::validate() const {
  if (!startMarker || !endMarker) return "startMarker and endMarker must be set";
  return {};
}

void camerarool::start() {
  startTime = static_cast<float>(engine().time().time());
  journeyLength = glm::distance(startMarker->position(), endMarker->position());
}

float camerarool::fraction(float elapsed) const {
  // Two markers on one spot would divide by zero: the glide is over before
  // it starts and the object sits on the end marker.
  if (!(journeyLength > 0.f)) return 1.f;
  return std::clamp(elapsed * speed / journeyLength, 0.f, 1.f);
}

void camerarool::update() {
  if (!engine().input().pointerDown()) return;
  float f = fraction(static_cast<float>(engine().time().time()) - startTime);
  Vec3 from = startMarker->position();
  Vec3 to = endMarker->position();
  object().setPosition(from + (to - from) * f);
}

BL_REGISTER_CLASS(camerarool, [](auto& c) {
  c.field("startMarker", &camerarool::startMarker).required();
  c.field("endMarker", &camerarool::endMarker).required();
  c.field("speed", &camerarool::speed);
  c.field("startTime", &camerarool::startTime);
  c.field("journeyLength", &camerarool::journeyLength);
});

}  // namespace bl
