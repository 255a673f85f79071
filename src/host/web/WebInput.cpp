#include "host/web/WebInput.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "host/web/ScreenTilt.h"
#include "platform/vehicle/VehicleKit.h"

namespace bl::host::web {
namespace {

// The mouse is a touch too (as on the desktop), so the on-screen pedals and
// wheel work with it.
constexpr long kMouseId = -1;
constexpr int kMouseTouchId = -1;

bool motionWasRefused = false;

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* self) {
  static_cast<WebInput*>(self)->touch(type, *e);
  return EM_TRUE;  // no emulated mouse events, no scrolling or zooming of the page
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* self) {
  static_cast<WebInput*>(self)->mouse(type, *e);
  return EM_TRUE;
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* self) {
  return static_cast<WebInput*>(self)->key(type, *e) ? EM_TRUE : EM_FALSE;
}

EM_BOOL onOrientation(int, const EmscriptenDeviceOrientationEvent* e, void* self) {
  static_cast<WebInput*>(self)->orientation(*e);
  return EM_FALSE;
}

}  // namespace

}  // namespace bl::host::web

extern "C" {
// Called by the page when the player answered the motion-access question no.
EMSCRIPTEN_KEEPALIVE void bl_web_motion_refused() { bl::host::web::WebInput::motionRefused(); }
}

namespace bl::host::web {

void WebInput::motionRefused() { motionWasRefused = true; }

bool WebInput::steerWithoutMotion(VehicleKit& kit) {
  if (!motionWasRefused || kit.controlScheme() != ControlScheme::Tilt) return false;
  kit.setControlScheme(static_cast<int>(ControlScheme::SteeringWheel));
  EM_ASM({
    if (typeof bayline !== "undefined")
      bayline.notice("Tilt steering needs motion access, which was not allowed: the on-screen wheel steers instead.");
  });
  return true;
}

namespace {

// The page's events to `owner`, or (null) to no one.
void hookEvents(const char* canvas, WebInput* owner) {
  const bool on = owner != nullptr;
  emscripten_set_touchstart_callback(canvas, owner, EM_TRUE, on ? onTouch : nullptr);
  emscripten_set_touchmove_callback(canvas, owner, EM_TRUE, on ? onTouch : nullptr);
  emscripten_set_touchend_callback(canvas, owner, EM_TRUE, on ? onTouch : nullptr);
  emscripten_set_touchcancel_callback(canvas, owner, EM_TRUE, on ? onTouch : nullptr);
  emscripten_set_mousedown_callback(canvas, owner, EM_TRUE, on ? onMouse : nullptr);
  // Moves and releases outside the canvas still belong to a press begun on it.
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, owner, EM_TRUE, on ? onMouse : nullptr);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, owner, EM_TRUE, on ? onMouse : nullptr);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, owner, EM_TRUE, on ? onKey : nullptr);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, owner, EM_TRUE, on ? onKey : nullptr);
  emscripten_set_deviceorientation_callback(owner, EM_TRUE, on ? onOrientation : nullptr);
}

}  // namespace

WebInput::WebInput(const char* canvasSelector) : canvas_(canvasSelector) { hookEvents(canvas_, this); }

WebInput::~WebInput() { hookEvents(canvas_, nullptr); }

void WebInput::touch(int type, const EmscriptenTouchEvent& e) {
  for (int i = 0; i < e.numTouches; ++i) {
    const EmscriptenTouchPoint& p = e.touches[i];
    if (!p.isChanged) continue;
    Vec2 at(static_cast<float>(p.targetX) * pixelScale_, static_cast<float>(p.targetY) * pixelScale_);
    bool down = type == EMSCRIPTEN_EVENT_TOUCHSTART;
    bool up = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
    auto found = touches_.find(p.identifier);
    if (found == touches_.end()) {
      if (!down) continue;  // a finger that went down before we listened
      found = touches_.emplace(p.identifier, Touch{nextTouchId_++, at, Touch::Phase::Began}).first;
    }
    Touch& t = found->second;
    t.position = at;
    if (down) t.phase = Touch::Phase::Began;
    else if (up && t.phase == Touch::Phase::Began) endNext_.insert(p.identifier);
    else if (up) t.phase = Touch::Phase::Ended;
    else if (t.phase != Touch::Phase::Began) t.phase = Touch::Phase::Moved;
  }
}

void WebInput::mouse(int type, const EmscriptenMouseEvent& e) {
  if (type != EMSCRIPTEN_EVENT_MOUSEMOVE && e.button != 0) return;
  Vec2 at(static_cast<float>(e.targetX) * pixelScale_, static_cast<float>(e.targetY) * pixelScale_);
  auto found = touches_.find(kMouseId);
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
    touches_[kMouseId] = Touch{kMouseTouchId, at, Touch::Phase::Began};
    endNext_.erase(kMouseId);
    return;
  }
  mousePosition_ = at;
  if (found == touches_.end()) return;  // moving without a press
  Touch& t = found->second;
  t.position = at;
  if (type == EMSCRIPTEN_EVENT_MOUSEUP) {
    if (t.phase == Touch::Phase::Began) endNext_.insert(kMouseId);
    else t.phase = Touch::Phase::Ended;
  } else if (t.phase != Touch::Phase::Began) {
    t.phase = Touch::Phase::Moved;
  }
}

bool WebInput::key(int type, const EmscriptenKeyboardEvent& e) {
  const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
  struct Binding {
    const char* code;
    bool DeviceState::*held;
  };
  static const Binding kDriving[] = {
      {"ArrowUp", &DeviceState::up},       {"KeyW", &DeviceState::up},       {"ArrowDown", &DeviceState::down},
      {"KeyS", &DeviceState::down},        {"ArrowLeft", &DeviceState::left}, {"KeyA", &DeviceState::left},
      {"ArrowRight", &DeviceState::right}, {"KeyD", &DeviceState::right},   {"Space", &DeviceState::handbrake},
  };
  for (const auto& b : kDriving)
    if (std::strcmp(e.code, b.code) == 0) {
      keys_.*b.held = down;
      return true;  // the page must not scroll under the arrows and space
    }
  if (std::strcmp(e.code, "KeyC") == 0) {
    if (down && !e.repeat) viewNext_ = true;
    return true;
  }
  if (down && !e.repeat && std::strcmp(e.code, "Escape") == 0) request_ = Request::Back;
  else if (down && !e.repeat && (std::strcmp(e.code, "Enter") == 0 || std::strcmp(e.code, "NumpadEnter") == 0))
    request_ = Request::Confirm;
  else return false;  // the browser's own keys (reload, tabs) keep working
  return true;
}

void WebInput::orientation(const EmscriptenDeviceOrientationEvent& e) {
  // The roll is measured across the screen as it is turned now: the page
  // reads the angle in degrees (emscripten's orientation status gives only
  // an index of the orientation's name).
  const int angle = EM_ASM_INT({
    var o = window.screen && window.screen.orientation;
    if (o && typeof o.angle === "number") return o.angle;
    return typeof window.orientation === "number" ? window.orientation : 0;
  });
  const double roll = ScreenTilt::rollDegrees(e.beta, e.gamma, angle);
  if (!std::isfinite(roll)) return;
  haveTilt_ = true;
  tilt_ = ScreenTilt::steer(e.beta, e.gamma, angle);
}

WebInput::Request WebInput::takeRequest() {
  Request r = request_;
  request_ = Request::None;
  return r;
}

DeviceState WebInput::devices() {
  DeviceState d = keys_;
  bool padY = false;
  if (emscripten_sample_gamepad_data() == EMSCRIPTEN_RESULT_SUCCESS) {
    const int pads = emscripten_get_num_gamepads();
    for (int i = 0; i < pads; ++i) {
      EmscriptenGamepadEvent pad{};
      if (emscripten_get_gamepad_status(i, &pad) != EMSCRIPTEN_RESULT_SUCCESS || !pad.connected) continue;
      if (std::strcmp(pad.mapping, "standard") != 0) continue;
      // The standard mapping: left stick steers, the right stick's up and
      // down and the triggers drive, X and the right bumper hold the
      // handbrake, Y steps the camera view.
      auto axis = [&](int a) { return a < pad.numAxes ? std::clamp(static_cast<float>(pad.axis[a]), -1.f, 1.f) : 0.f; };
      auto analog = [&](int b) { return b < pad.numButtons ? std::clamp(static_cast<float>(pad.analogButton[b]), 0.f, 1.f) : 0.f; };
      auto held = [&](int b) { return b < pad.numButtons && pad.digitalButton[b]; };
      d.stickX = axis(0);
      d.stickY = -axis(3);
      d.brakeTrigger = analog(6);
      d.throttleTrigger = analog(7);
      d.padHandbrake = held(2) || held(5);
      padY = held(3);
      break;
    }
  }
  if (padY && !padY_) viewNext_ = true;
  padY_ = padY;
  return d;
}

void WebInput::apply(Input& input, VehicleKit& kit, float seconds) {
  input.setDriving(kit.deviceDriving(devices(), seconds));
  // Without an orientation sensor the tilt scheme steers from a drag on
  // the screen and the keys.
  input.setTilt(haveTilt_ ? tilt_ : 0.f);
  input.setTiltSensor(haveTilt_);
  if (viewNext_) input.pressView();
  viewNext_ = false;

  std::vector<Touch> touches;
  const Touch* first = nullptr;  // the primary pointer: the first finger, else the mouse
  for (const auto& [key, t] : touches_) {
    touches.push_back(t);
    if (key != kMouseId && (!first || t.id < first->id)) first = &t;
  }
  auto mouse = touches_.find(kMouseId);
  if (!first && mouse != touches_.end()) first = &mouse->second;
  if (first) input.setPointer(first->position, first->phase != Touch::Phase::Ended);
  else input.setPointer(mousePosition_, false);
  input.setTouches(std::move(touches));

  for (auto it = touches_.begin(); it != touches_.end();) {
    if (it->second.phase == Touch::Phase::Ended) {
      it = touches_.erase(it);
    } else {
      it->second.phase = endNext_.count(it->first) ? Touch::Phase::Ended : Touch::Phase::Stationary;
      ++it;
    }
  }
  endNext_.clear();
}

void WebInput::releaseAll() {
  keys_ = DeviceState{};
  viewNext_ = false;
  for (auto& [key, t] : touches_) t.phase = Touch::Phase::Ended;
  endNext_.clear();
}

}  // namespace bl::host::web
