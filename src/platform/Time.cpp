#include "platform/Time.h"

#include <cmath>

namespace bl {

void Time::beginFrame(float realSeconds) {
  // A host clock that stepped back or a broken value must not run time backwards.
  if (!std::isfinite(realSeconds) || realSeconds < 0.f) realSeconds = 0.f;
  unscaledDeltaTime_ = realSeconds;
  deltaTime_ = realSeconds * timeScale_;
  time_ += deltaTime_;
  realtime_ += realSeconds;
  ++frameCount_;
}

}  // namespace bl
