/*
 * Collects SDL events into held state and gives that state to the engine once per frame. handle()
 * runs for each event and records keys, mouse and fingers, while the pad's axes are read when
 * devices() is called. apply() then writes the state out and moves the touch phases on one step,
 * so a press is Began for just one frame. A press and release that arrive between two apply()
 * calls are spread over two frames, so neither is lost.
 */
#include "host/DesktopInput.h"

#include <algorithm>
#include <cmath>

#include "platform/vehicle/VehicleKit.h"

namespace bl::host {
namespace {

// Mouse presses that are not SDL's touch emulation also appear as a touch
// with this id, so on-screen pedals and wheels work with the mouse.
constexpr int kMouseTouchId = -1;

// SDL axes run from -32768 to 32767, so the lowest value divides to just under -1 and the clamp
// brings it back.
float axis(SDL_GameController* c, SDL_GameControllerAxis a) {
  float v = static_cast<float>(SDL_GameControllerGetAxis(c, a)) / 32767.f;
  return std::clamp(v, -1.f, 1.f);
}

}  // namespace

DesktopInput::DesktopInput() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
    for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i) openController(i);
}

DesktopInput::~DesktopInput() {
  if (controller_) SDL_GameControllerClose(controller_);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void DesktopInput::openController(int joystickIndex) {
  if (!controller_ && SDL_IsGameController(joystickIndex)) controller_ = SDL_GameControllerOpen(joystickIndex);
}

DesktopInput::Request DesktopInput::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID) {
        mouse_ = Vec2(e.motion.x, e.motion.y) * pixelScale_;
        // Motion in the same frame as the press must not replace Began, or the game would never
        // see the press start.
        if (mouseHeld_ && mousePhase_ != Touch::Phase::Began) mousePhase_ = Touch::Phase::Moved;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // SDL repeats finger input as mouse events; these are dropped because the finger events
      // already carry them.
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
        mouse_ = Vec2(e.button.x, e.button.y) * pixelScale_;
        if (e.type == SDL_MOUSEBUTTONDOWN) {
          mouseHeld_ = true;
          mousePhase_ = Touch::Phase::Began;
          mouseReleaseNext_ = false;
        } else if (mousePhase_ == Touch::Phase::Began) {
          // Pressed and released within one frame: the game still sees the
          // press this frame and the release the next.
          mouseReleaseNext_ = true;
        } else {
          mouseHeld_ = false;
          mousePhase_ = Touch::Phase::Ended;
        }
      }
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger coordinates run from 0 to 1 across the window: x 0.25 on a 1280 pixel wide drawable
      // gives 320.
      Vec2 p(e.tfinger.x * static_cast<float>(drawableWidth_), e.tfinger.y * static_cast<float>(drawableHeight_));
      // try_emplace keeps the id a finger already has, so it stays the same from landing to lift;
      // ids count up, which lets apply() find the earliest finger.
      auto [idIt, fresh] = touchIds_.try_emplace(e.tfinger.fingerId, nextTouchId_);
      if (fresh) ++nextTouchId_;
      Touch& t = touches_[e.tfinger.fingerId];
      t.id = idIt->second;
      t.position = p;
      // A lift that comes while the phase is still Began is parked in endNext_, and apply() turns
      // it into Ended for the following frame.
      if (e.type == SDL_FINGERDOWN) t.phase = Touch::Phase::Began;
      else if (e.type == SDL_FINGERUP && t.phase == Touch::Phase::Began) endNext_.insert(e.tfinger.fingerId);
      else if (e.type == SDL_FINGERUP) t.phase = Touch::Phase::Ended;
      else if (t.phase != Touch::Phase::Began) t.phase = Touch::Phase::Moved;
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      bool down = e.type == SDL_KEYDOWN;
      switch (e.key.keysym.scancode) {
        case SDL_SCANCODE_UP:
        case SDL_SCANCODE_W: keys_.up = down; break;
        case SDL_SCANCODE_DOWN:
        case SDL_SCANCODE_S: keys_.down = down; break;
        case SDL_SCANCODE_LEFT:
        case SDL_SCANCODE_A: keys_.left = down; break;
        case SDL_SCANCODE_RIGHT:
        case SDL_SCANCODE_D: keys_.right = down; break;
        case SDL_SCANCODE_SPACE: keys_.handbrake = down; break;
        case SDL_SCANCODE_C:
          if (down && !e.key.repeat) viewNext_ = true;
          break;
        case SDL_SCANCODE_ESCAPE:
          if (down && !e.key.repeat) return Request::Back;
          break;
        case SDL_SCANCODE_RETURN:
          if (down && !e.key.repeat) return Request::Confirm;
          break;
        case SDL_SCANCODE_F11:
          if (down && !e.key.repeat) return Request::ToggleFullscreen;
          break;
        default: break;
      }
      break;
    }
    case SDL_CONTROLLERDEVICEADDED: openController(e.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED:
      // The removed event names an instance id, whereas the added event gives a device index,
      // hence the lookup through the joystick.
      if (controller_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_)) == e.cdevice.which) {
        SDL_GameControllerClose(controller_);
        controller_ = nullptr;
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      if (e.cbutton.button == SDL_CONTROLLER_BUTTON_B || e.cbutton.button == SDL_CONTROLLER_BUTTON_START)
        return Request::Back;
      if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A) return Request::Confirm;
      if (e.cbutton.button == SDL_CONTROLLER_BUTTON_Y) viewNext_ = true;
      break;
    default: break;
  }
  return Request::None;
}

DeviceState DesktopInput::devices() const {
  DeviceState d = keys_;
  if (controller_) {
    d.stickX = axis(controller_, SDL_CONTROLLER_AXIS_LEFTX);
    // The right stick drives too, for pads whose triggers read as buttons.
    d.stickY = -axis(controller_, SDL_CONTROLLER_AXIS_RIGHTY);
    d.throttleTrigger = std::max(0.f, axis(controller_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    d.brakeTrigger = std::max(0.f, axis(controller_, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    d.padHandbrake = SDL_GameControllerGetButton(controller_, SDL_CONTROLLER_BUTTON_X) ||
                     SDL_GameControllerGetButton(controller_, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
  }
  return d;
}

void DesktopInput::apply(Input& input, VehicleKit& kit, float seconds) {
  input.setDriving(kit.deviceDriving(devices(), seconds));
  // No tilt sensor here: the tilt scheme steers from a drag and the keys.
  input.setTilt(0.f);
  input.setTiltSensor(false);
  if (viewNext_) input.pressView();
  viewNext_ = false;

  std::vector<Touch> touches;
  for (auto& [finger, t] : touches_) touches.push_back(t);
  // The Ended test lets the mouse's touch through for one more frame after mouseHeld_ is false, so
  // its release is reported.
  if (mouseHeld_ || mousePhase_ == Touch::Phase::Ended) touches.push_back(Touch{kMouseTouchId, mouse_, mousePhase_});
  // The primary pointer: the first finger when any is down, else the mouse.
  bool anyFinger = !touches_.empty();
  if (anyFinger) {
    // The lowest id is the finger that landed first, so a second finger does not take over the
    // pointer.
    const Touch& first = std::min_element(touches_.begin(), touches_.end(), [](auto& a, auto& b) {
                           return a.second.id < b.second.id;
                         })->second;
    input.setPointer(first.position, first.phase != Touch::Phase::Ended);
  } else {
    input.setPointer(mouse_, mouseHeld_);
  }
  input.setTouches(std::move(touches));

  // Age the phases for the next frame.
  for (auto it = touches_.begin(); it != touches_.end();) {
    // Ended has been handed out above, so the finger can go now; dropping its id too gives a later
    // touch a fresh one, even if SDL reuses the finger id.
    if (it->second.phase == Touch::Phase::Ended) {
      touchIds_.erase(it->first);
      it = touches_.erase(it);
    } else {
      it->second.phase = endNext_.count(it->first) ? Touch::Phase::Ended : Touch::Phase::Stationary;
      ++it;
    }
  }
  endNext_.clear();
  // The press went out in this frame, so the delayed release is set up now for the next apply() to
  // report.
  if (mouseReleaseNext_) {
    mouseHeld_ = false;
    mouseReleaseNext_ = false;
    mousePhase_ = Touch::Phase::Ended;
  } else if (mousePhase_ == Touch::Phase::Ended) {
    mousePhase_ = Touch::Phase::Stationary;
  } else if (mouseHeld_) {
    mousePhase_ = Touch::Phase::Stationary;
  }
}

// Fingers are marked Ended rather than erased, so the next apply() still reports their release
// before it forgets them.
void DesktopInput::releaseAll() {
  keys_ = DeviceState{};
  viewNext_ = false;
  if (mouseHeld_) mousePhase_ = Touch::Phase::Ended;
  mouseHeld_ = false;
  mouseReleaseNext_ = false;
  for (auto& [finger, t] : touches_) t.phase = Touch::Phase::Ended;
}

}  // namespace bl::host
