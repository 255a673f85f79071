#pragma once
// Hands this frame's touches to the on-screen driving controls, leaving out
// those that land on a panel or a button: a finger there works the UI only,
// so a tap on the completion panel never brakes the car drawn beneath it.
// Shared by the desktop and the web front ends.
#include <vector>

#include "platform/Input.h"
#include "platform/Math.h"

namespace bl {
class Engine;
}

namespace bl::host {

class DrivingTouchRouter {
 public:
  // `screen` is the drawable size in pixels, as the touches are given.
  void route(Engine& engine, Vec2 screen);

 private:
  std::vector<Touch> free_;  // reused each frame: no allocation once warm
};

}  // namespace bl::host
