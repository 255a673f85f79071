#pragma once
// The player's input for one frame, as the host (window, headless runner,
// replay) fills it before the frame runs.
#include <string>
#include <vector>

#include "platform/Math.h"

namespace bl {

// Driving input in -1..1 (throttle/brake/handbrake 0..1), from whatever
// source: keyboard, gamepad, on-screen controls, the autopilot.
struct DrivingInput {
  float throttle = 0.f;
  float brake = 0.f;
  float steer = 0.f;  // -1 full left, +1 full right
  float handbrake = 0.f;
};

struct Touch {
  int id = 0;
  Vec2 position{0.f};  // canvas pixels of the window, origin top-left
  enum class Phase { Began, Moved, Stationary, Ended } phase = Phase::Began;
};

class Input {
 public:
  // Primary pointer (mouse button 0 or the first touch).
  bool pointerDown() const { return pointerDown_; }  // went down this frame
  bool pointerHeld() const { return pointerHeld_; }
  bool pointerUp() const { return pointerUp_; }              // went up this frame
  Vec2 pointerPosition() const { return pointerPosition_; }  // window pixels
  const std::vector<Touch>& touches() const { return touches_; }

  // Driving input from keyboard/gamepad/script for this frame; the vehicle
  // kit merges it with its on-screen controls.
  const DrivingInput& driving() const { return driving_; }
  // Device tilt in -1..1 (left..right), for the tilt control scheme, and
  // whether the device has a tilt sensor at all (without one the tilt
  // scheme steers from a sideways drag on the screen, and the keys).
  float tilt() const { return tilt_; }
  bool hasTiltSensor() const { return tiltSensor_; }
  // The player asked for the next camera view this frame (key C, the
  // gamepad's Y).
  bool viewPressed() const { return viewPressed_; }

  // Host side.
  void beginFrame();  // clears the per-frame edges
  void setPointer(Vec2 position, bool held);
  void setTouches(std::vector<Touch> touches) { touches_ = std::move(touches); }
  void setDriving(const DrivingInput& d) { driving_ = d; }
  void setTilt(float t) { tilt_ = t; }
  void setTiltSensor(bool present) { tiltSensor_ = present; }
  void pressView() { viewPressed_ = true; }
  // Buttons pressed by name this frame (keyboard Escape -> the scene's back
  // or pause button; scripts) are queued through the UI, not here.

 private:
  bool pointerDown_ = false;
  bool pointerHeld_ = false;
  bool pointerUp_ = false;
  Vec2 pointerPosition_{0.f};
  std::vector<Touch> touches_;
  DrivingInput driving_;
  float tilt_ = 0.f;
  bool tiltSensor_ = false;
  bool viewPressed_ = false;
};

}  // namespace bl
