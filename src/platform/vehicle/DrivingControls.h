#pragma once
// The on-screen driving controls as a model: which pedals and arrows are
// held, the steering wheel's angle, the joystick's offset. The desktop host
// draws them from layout() and feeds them touches; headless code and tests
// press them directly. The vehicle kit reads them through the control
// scheme in use. Sits on the on-screen controls object: deactivating that
// object hides the controls and ignores them.
#include <array>
#include <vector>

#include "platform/Component.h"
#include "platform/Input.h"
#include "platform/Math.h"
#include "platform/ui/UiRect.h"

namespace bl {

enum class ControlScheme;
class VehicleKit;

class DrivingControls : public Component {
 public:
  enum class Control { Throttle, Brake, Left, Right, Handbrake, Wheel, Joystick };
  static constexpr int kControlCount = 7;

  float wheelLockDegrees = 270.f;  // the wheel's turn for full steer
  float wheelReturnSpeed = 540.f;  // degrees per second back to centre when let go

  // Pedals and arrows (Throttle, Brake, Left, Right, Handbrake).
  void setPressed(Control control, bool down);
  bool pressed(Control control) const;
  // Steering wheel: turned by `degrees` (+ clockwise, to the right) while
  // held; let go, it returns to centre.
  void grabWheel();
  void turnWheel(float degrees);
  void releaseWheel();
  float wheelDegrees() const { return wheelDegrees_; }
  bool wheelHeld() const { return wheelHeld_; }
  // Joystick offset in the unit disc, +x right, +y up (forward).
  void setJoystick(const Vec2& offset);
  void releaseJoystick() { joystick_ = Vec2(0.f); }
  Vec2 joystick() const { return joystick_; }

  // Where each control sits for `scheme` on a screen of `screen` pixels
  // whose safe area (clear of notches and rounded corners) is `safe`, for
  // drawing and touches: centre and radius in pixels, origin top-left.
  // Controls the scheme does not show are absent. The sizes follow the
  // screen's shorter side, so a control is as big a part of a phone held
  // upright as of one held sideways; steering sits bottom-left and the
  // pedals bottom-right, side by side when the screen lies on its side and
  // stacked when it stands upright. No two controls overlap.
  struct Widget {
    Control control;
    Vec2 centre;
    float radius;
  };
  std::vector<Widget> layout(ControlScheme scheme, const Vec2& screen, const UiRect& safe) const;
  // The control a touch going down at `point` takes: the one whose touch
  // area holds it (its disc and a margin of half the space between
  // controls), the nearest centre where two areas meet; none elsewhere.
  static const Widget* controlAt(const std::vector<Widget>& widgets, const Vec2& point, const Vec2& screen);
  // Touches of this frame, in pixels of a screen of `screen` pixels with
  // the safe area `safe`. A touch holds the control it went down on until
  // it ends; a touch that goes down again under an id still held (a release
  // and a new press in one frame) lets go of the old control first. Under
  // the tilt scheme a touch that goes down on no control steers by dragging
  // sideways, for devices without a tilt sensor.
  void handleTouches(const std::vector<Touch>& touches, const Vec2& screen, const UiRect& safe, ControlScheme scheme);
  // The sideways drag's steering, -1..1 (0 with no drag held).
  float dragSteer() const { return dragSteer_; }
  // A drag across this share of the screen's width is full lock.
  static constexpr float kDragFullLock = 0.2f;

  // Advances the wheel's return to centre by `seconds`.
  void advance(float seconds);
  // The driving input these controls give under `scheme`; `tilt` is the
  // device tilt for the tilt scheme, read where the device has a tilt
  // sensor; without one the tilt scheme steers by the drag.
  DrivingInput read(ControlScheme scheme, float tilt, bool tiltSensor = true) const;

 protected:
  void onEnabled() override;
  void onDisabled() override;

 private:
  struct Grip {
    int touchId = -1;
    Control control = Control::Throttle;
    Vec2 last{0.f};     // pixels
    Vec2 start{0.f};    // pixels, where it went down
    bool drag = false;  // a steering drag on no control (tilt scheme)
  };
  bool touchHeld(Control control) const;
  std::array<bool, kControlCount> pressed_{};
  std::vector<Grip> grips_;
  float wheelDegrees_ = 0.f;
  bool wheelHeld_ = false;
  bool wheelTouched_ = false;
  bool stickTouched_ = false;
  Vec2 joystick_{0.f};
  float dragSteer_ = 0.f;
  VehicleKit* kit_ = nullptr;
};

}  // namespace bl
