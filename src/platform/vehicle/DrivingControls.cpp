// On-screen driving controls: pedals and arrows held by touches or by code,
// a steering wheel that turns with a dragging finger and springs back to
// centre, a joystick that follows the finger within its ring.
#include "platform/vehicle/DrivingControls.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Reflect.h"
#include "platform/vehicle/VehicleKit.h"

namespace bl {
namespace {

constexpr float kPi = 3.14159265f;
size_t indexOf(DrivingControls::Control c) { return static_cast<size_t>(c); }
float clampUnit(float v) { return v < -1.f ? -1.f : v > 1.f ? 1.f : v; }
float larger(float a, float b) { return std::fabs(a) >= std::fabs(b) ? a : b; }

}  // namespace

void DrivingControls::setPressed(Control control, bool down) { pressed_[indexOf(control)] = down; }

bool DrivingControls::touchHeld(Control control) const {
  for (const Grip& g : grips_)
    if (!g.drag && g.control == control) return true;
  return false;
}

bool DrivingControls::pressed(Control control) const { return pressed_[indexOf(control)] || touchHeld(control); }

void DrivingControls::grabWheel() { wheelHeld_ = true; }
void DrivingControls::turnWheel(float degrees) {
  wheelDegrees_ = std::clamp(wheelDegrees_ + degrees, -wheelLockDegrees, wheelLockDegrees);
}
void DrivingControls::releaseWheel() { wheelHeld_ = false; }

void DrivingControls::setJoystick(const Vec2& offset) {
  float len = glm::length(offset);
  joystick_ = len > 1.f ? offset / len : offset;
}

std::vector<DrivingControls::Widget> DrivingControls::layout(ControlScheme scheme) const {
  std::vector<Widget> w{{Control::Throttle, {0.90f, 0.78f}, 0.09f},
                        {Control::Brake, {0.76f, 0.82f}, 0.08f},
                        {Control::Handbrake, {0.83f, 0.58f}, 0.06f}};
  switch (scheme) {
    case ControlScheme::Buttons:
      w.push_back({Control::Left, {0.08f, 0.80f}, 0.08f});
      w.push_back({Control::Right, {0.22f, 0.80f}, 0.08f});
      break;
    case ControlScheme::Tilt:
      break;
    case ControlScheme::SteeringWheel:
      w.push_back({Control::Wheel, {0.16f, 0.72f}, 0.17f});
      break;
    case ControlScheme::Joystick:
      w.push_back({Control::Joystick, {0.15f, 0.74f}, 0.14f});
      break;
  }
  return w;
}

void DrivingControls::handleTouches(const std::vector<Touch>& touches, const Vec2& screenSize, ControlScheme scheme) {
  const std::vector<Widget> widgets = layout(scheme);
  auto widgetOf = [&](Control c) -> const Widget* {
    for (const Widget& w : widgets)
      if (w.control == c) return &w;
    return nullptr;
  };
  auto centrePx = [&](const Widget& w) { return w.centre * screenSize; };
  // Touches that ended (or vanished) let go of their control, and so does
  // a touch that went down anew: its id was released and pressed again
  // between two frames, so the old press is over.
  grips_.erase(std::remove_if(grips_.begin(), grips_.end(),
                              [&](const Grip& g) {
                                auto t = std::find_if(touches.begin(), touches.end(),
                                                      [&](const Touch& x) { return x.id == g.touchId; });
                                return t == touches.end() || t->phase == Touch::Phase::Ended ||
                                       t->phase == Touch::Phase::Began || (!g.drag && !widgetOf(g.control));
                              }),
               grips_.end());
  dragSteer_ = 0.f;
  for (const Touch& t : touches) {
    auto held = std::find_if(grips_.begin(), grips_.end(), [&](const Grip& g) { return g.touchId == t.id; });
    if (held == grips_.end()) {
      if (t.phase != Touch::Phase::Began) continue;
      bool onControl = false;
      for (const Widget& w : widgets)
        if (glm::length(t.position - centrePx(w)) <= w.radius * screenSize.y) {
          grips_.push_back(Grip{t.id, w.control, t.position, t.position, false});
          onControl = true;
          break;
        }
      if (!onControl && scheme == ControlScheme::Tilt)
        grips_.push_back(Grip{t.id, Control::Throttle, t.position, t.position, true});
      continue;
    }
    if (held->drag) {
      dragSteer_ = clampUnit((t.position.x - held->start.x) / std::max(kDragFullLock * screenSize.x, 1.f));
      held->last = t.position;
      continue;
    }
    const Widget* w = widgetOf(held->control);
    const Vec2 c = centrePx(*w);
    if (held->control == Control::Wheel) {
      // The wheel turns by the angle the finger sweeps round its centre
      // (screen y points down, so a clockwise sweep is a positive angle).
      Vec2 a = held->last - c, b = t.position - c;
      if (glm::length(a) > 1.f && glm::length(b) > 1.f) {
        float sweep = std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y) * 180.f / kPi;
        turnWheel(sweep);
      }
    } else if (held->control == Control::Joystick) {
      Vec2 d = (t.position - c) / (w->radius * screenSize.y);
      setJoystick(Vec2(d.x, -d.y));
    }
    held->last = t.position;
  }
  wheelTouched_ = touchHeld(Control::Wheel);
  // A stick let go by its finger springs back to centre.
  const bool stickTouched = touchHeld(Control::Joystick);
  if (stickTouched_ && !stickTouched) releaseJoystick();
  stickTouched_ = stickTouched;
}

void DrivingControls::advance(float seconds) {
  if (wheelHeld_ || wheelTouched_) return;
  const float back = wheelReturnSpeed * seconds;
  wheelDegrees_ = wheelDegrees_ > 0.f ? std::max(0.f, wheelDegrees_ - back) : std::min(0.f, wheelDegrees_ + back);
}

DrivingInput DrivingControls::read(ControlScheme scheme, float tilt, bool tiltSensor) const {
  DrivingInput in;
  in.throttle = pressed(Control::Throttle) ? 1.f : 0.f;
  in.brake = pressed(Control::Brake) ? 1.f : 0.f;
  in.handbrake = pressed(Control::Handbrake) ? 1.f : 0.f;
  switch (scheme) {
    case ControlScheme::Buttons:
      in.steer = (pressed(Control::Right) ? 1.f : 0.f) - (pressed(Control::Left) ? 1.f : 0.f);
      break;
    case ControlScheme::Tilt:
      in.steer = tiltSensor ? clampUnit(tilt) : dragSteer_;
      break;
    case ControlScheme::SteeringWheel:
      in.steer = wheelLockDegrees > 0.f ? clampUnit(wheelDegrees_ / wheelLockDegrees) : 0.f;
      break;
    case ControlScheme::Joystick:
      in.steer = clampUnit(joystick_.x);
      in.throttle = larger(in.throttle, std::max(0.f, joystick_.y));
      in.brake = larger(in.brake, std::max(0.f, -joystick_.y));
      break;
  }
  return in;
}

void DrivingControls::onEnabled() {
  kit_ = &engine().system<VehicleKit>();
  kit_->addControls(*this);
}

void DrivingControls::onDisabled() {
  if (kit_) kit_->removeControls(*this);
  kit_ = nullptr;
  grips_.clear();
  dragSteer_ = 0.f;
  wheelTouched_ = false;
  stickTouched_ = false;
}

BL_REGISTER_CLASS(DrivingControls, [](auto& c) {
  c.field("wheelLockDegrees", &DrivingControls::wheelLockDegrees);
  c.field("wheelReturnSpeed", &DrivingControls::wheelReturnSpeed);
});

}  // namespace bl
