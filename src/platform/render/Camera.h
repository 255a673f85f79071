#pragma once
// A camera is a scene object. Several may be enabled at once; the one shown
// is the active, enabled camera of highest depth (the last enabled wins a
// tie). Intro cameras get a depth above the chase camera's.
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
};

}  // namespace bl
