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

// The controls' geometry in units of 1/720 of the screen's shorter side,
// the units a canvas that follows the shorter side lays the HUD out in, so
// the HUD can keep clear of them: positions count in from the bottom
// corner of the safe area a control sits by (right for the pedals, left
// for steering).
namespace {
constexpr float kUnits = 720.f;
constexpr float kMargin = 24.f;     // from the safe area's edges
constexpr float kGap = 24.f;        // between neighbours
constexpr float kPedal = 72.f;      // the radius of the pedals and the arrows
constexpr float kHandbrake = 64.f;  // 9 mm across even on a phone 320 CSS px wide
constexpr float kWheel = 120.f;
constexpr float kStick = 110.f;
}  // namespace

std::vector<DrivingControls::Widget> DrivingControls::layout(ControlScheme scheme, const Vec2& screen,
                                                             const UiRect& safe) const {
  const float u = std::min(screen.x, screen.y) / kUnits;
  auto right = [&](float in, float up) { return Vec2(safe.max.x - in * u, safe.max.y - up * u); };
  auto left = [&](float in, float up) { return Vec2(safe.min.x + in * u, safe.max.y - up * u); };
  const float corner = kMargin + kPedal;            // a pedal's centre, in from both edges
  const float next = corner + 2.f * kPedal + kGap;  // its neighbour's
  std::vector<Widget> w{{Control::Throttle, right(corner, corner), kPedal * u}};
  if (screen.y > screen.x) {
    // Upright: the brake above the throttle, the handbrake beside the brake.
    w.push_back({Control::Brake, right(corner, next), kPedal * u});
    w.push_back({Control::Handbrake, right(corner + kPedal + kGap + kHandbrake, next), kHandbrake * u});
  } else {
    // On its side: the brake beside the throttle, the handbrake above the
    // space between them.
    w.push_back({Control::Brake, right(next, corner), kPedal * u});
    w.push_back(
        {Control::Handbrake, right((corner + next) * 0.5f, corner + kPedal + kGap + kHandbrake), kHandbrake * u});
  }
  switch (scheme) {
    case ControlScheme::Buttons:
      w.push_back({Control::Left, left(corner, corner), kPedal * u});
      w.push_back({Control::Right, left(next, corner), kPedal * u});
      break;
    case ControlScheme::Tilt: break;
    case ControlScheme::SteeringWheel:
      w.push_back({Control::Wheel, left(kMargin + kWheel, kMargin + kWheel), kWheel * u});
      break;
    case ControlScheme::Joystick:
      w.push_back({Control::Joystick, left(kMargin + kStick, kMargin + kStick), kStick * u});
      break;
  }
  return w;
}

const DrivingControls::Widget* DrivingControls::controlAt(const std::vector<Widget>& widgets, const Vec2& point,
                                                          const Vec2& screen) {
  const float slack = kGap * 0.5f * std::min(screen.x, screen.y) / kUnits;
  const Widget* best = nullptr;
  float bestDistance = 0.f;
  for (const Widget& w : widgets) {
    const float d = glm::length(point - w.centre);
    if (d > w.radius + slack) continue;
    if (!best || d < bestDistance) {
      best = &w;
      bestDistance = d;
    }
  }
  return best;
}

void DrivingControls::handleTouches(const std::vector<Touch>& touches, const Vec2& screen, const UiRect& safe,
                                    ControlScheme scheme) {
  const std::vector<Widget> widgets = layout(scheme, screen, safe);
  auto widgetOf = [&](Control c) -> const Widget* {
    for (const Widget& w : widgets)
      if (w.control == c) return &w;
    return nullptr;
  };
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
      if (const Widget* w = controlAt(widgets, t.position, screen))
        grips_.push_back(Grip{t.id, w->control, t.position, t.position, false});
      else if (scheme == ControlScheme::Tilt)
        grips_.push_back(Grip{t.id, Control::Throttle, t.position, t.position, true});
      continue;
    }
    if (held->drag) {
      dragSteer_ = clampUnit((t.position.x - held->start.x) / std::max(kDragFullLock * screen.x, 1.f));
      held->last = t.position;
      continue;
    }
    const Widget* w = widgetOf(held->control);
    const Vec2 c = w->centre;
    if (held->control == Control::Wheel) {
      // The wheel turns by the angle the finger sweeps round its centre
      // (screen y points down, so a clockwise sweep is a positive angle).
      Vec2 a = held->last - c, b = t.position - c;
      if (glm::length(a) > 1.f && glm::length(b) > 1.f) {
        float sweep = std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y) * 180.f / kPi;
        turnWheel(sweep);
      }
    } else if (held->control == Control::Joystick) {
      Vec2 d = (t.position - c) / w->radius;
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
    case ControlScheme::Tilt: in.steer = tiltSensor ? clampUnit(tilt) : dragSteer_; break;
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
