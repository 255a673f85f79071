/*
 * Compares recorded frames and outcomes and counts the frames of a recording. Frame equality
 * covers each field of ReplayFrame, so equal frames can stand in one step with a repeat count.
 */
#include "app/replay/Replay.h"

namespace bl {

namespace {

bool sameTouches(const std::vector<Touch>& a, const std::vector<Touch>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].id != b[i].id || a[i].position != b[i].position || a[i].phase != b[i].phase) return false;
  return true;
}

bool sameDriving(const DrivingInput& a, const DrivingInput& b) {
  return a.throttle == b.throttle && a.brake == b.brake && a.steer == b.steer && a.handbrake == b.handbrake;
}

}  // namespace

bool operator==(const ReplayFrame& a, const ReplayFrame& b) {
  return a.seconds == b.seconds && a.window == b.window && a.pointer == b.pointer && a.pointerFlags == b.pointerFlags &&
         sameTouches(a.touches, b.touches) && sameDriving(a.driving, b.driving) && a.tilt == b.tilt;
}

// Exact comparison on purpose: a replay on the same build reproduces the
// pose to the last bit.
bool operator==(const ReplayOutcome& a, const ReplayOutcome& b) {
  // With no vehicle on either side the pose is not compared.
  return a.scene == b.scene && a.frames == b.frames && a.store == b.store && a.hasVehicle == b.hasVehicle &&
         (!a.hasVehicle || (a.position == b.position && a.rotation == b.rotation));
}

uint64_t Replay::frameCount() const {
  uint64_t n = 0;
  // A step that only carries events has repeat 0 and adds nothing; repeats of 1, 59 and 0 make 60.
  for (const auto& s : steps) n += s.repeat;
  return n;
}

}  // namespace bl
