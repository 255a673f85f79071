#pragma once
// A camera is a scene object. Several may be enabled at once; the one shown
// is the active, enabled camera of highest depth (the last enabled wins a
// tie). Intro cameras get a depth above the chase camera's. The choice is
// RenderModel::shownCamera().
#include <cstdint>

#include "platform/Component.h"
#include "platform/Math.h"

namespace bl {

class Camera : public Component {
 public:
  float fieldOfView = 60.f;  // vertical, degrees
  float depth = 0.f;
  float nearPlane = 0.1f;
  float farPlane = 1000.f;
  Vec4 clearColor{0.53f, 0.75f, 0.95f, 1.f};

  // World to view, looking along the object's forward (+Z) axis.
  Mat4 view() const;
  // View to clip for a viewport of width/height `aspect`.
  Mat4 projection(float aspect) const;

  // Counts up each time a camera becomes active and enabled; the latest
  // wins a depth tie.
  uint64_t enabledOrder() const { return enabledOrder_; }

  std::string validate() const override;

 protected:
  void onEnabled() override;
  void onDisabled() override;

 private:
  uint64_t enabledOrder_ = 0;
};

}  // namespace bl
