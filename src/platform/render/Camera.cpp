// Cameras in the scene; the render model picks the one shown.
#include "platform/render/Camera.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/Reflect.h"
#include "platform/render/RenderModel.h"

namespace bl {

Mat4 Camera::view() const {
  const Object& o = object();
  // lookAt wants a target point, not a direction, hence position plus forward. Taking the object's
  // own up carries its roll into the picture.
  Vec3 at = o.position();
  return glm::lookAt(at, at + o.forward(), o.up());
}

Mat4 Camera::projection(float aspect) const {
  // A viewport of zero height can give an infinite or NaN aspect; those, zero and negatives fall
  // back to 1, a square view.
  float a = std::isfinite(aspect) && aspect > 0.f ? aspect : 1.f;
  return glm::perspective(glm::radians(fieldOfView), a, nearPlane, farPlane);
}

std::string Camera::validate() const {
  // Written as a negated range so that NaN, which fails every comparison, is rejected too.
  if (!(fieldOfView > 0.f && fieldOfView < 180.f)) return "fieldOfView must lie between 0 and 180 degrees";
  if (!(nearPlane > 0.f && farPlane > nearPlane)) return "nearPlane must be positive and below farPlane";
  return {};
}

void Camera::onEnabled() {
  auto& model = engine().system<RenderModel>();
  // Numbered before added() so the model already sees the new order; enabling again takes a higher
  // number.
  enabledOrder_ = model.nextEnabledOrder_++;
  model.added(*this);
}

void Camera::onDisabled() { engine().system<RenderModel>().removed(*this); }

BL_REGISTER_CLASS(Camera, [](auto& c) {
  c.field("fieldOfView", &Camera::fieldOfView);
  c.field("depth", &Camera::depth);
  c.field("nearPlane", &Camera::nearPlane);
  c.field("farPlane", &Camera::farPlane);
  c.field("clearColor", &Camera::clearColor);
});

}  // namespace bl
