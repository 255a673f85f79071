#pragma once
// Turns SDL's events into the engine's input for one frame: the mouse and
// touches as the pointer and the touch list (window pixels of the drawable,
// origin top-left), arrows/WASD and space as driving, a game controller's
// sticks and triggers as driving too (through the vehicle kit's dead zones
// and steering feel), C and the pad's Y as the next camera view, and
// Escape / B / A as the requests to press the screen's back or confirm
// button.
#include <SDL.h>

#include <map>
#include <set>
#include <vector>

#include "platform/Input.h"
#include "platform/vehicle/DeviceDriving.h"

namespace bl {
class VehicleKit;
}

namespace bl::host {

class DesktopInput {
 public:
  enum class Request { None, Back, Confirm, ToggleFullscreen };

  DesktopInput();
  ~DesktopInput();
  DesktopInput(const DesktopInput&) = delete;
  DesktopInput& operator=(const DesktopInput&) = delete;

  // `pixelScale`: drawable pixels per window coordinate (high-DPI screens).
  void setPixelScale(float scale) { pixelScale_ = scale; }
  void setDrawableSize(int width, int height) { drawableWidth_ = width, drawableHeight_ = height; }

  // Takes one event; returns what it asks of the front end beyond input.
  Request handle(const SDL_Event& event);
  // Writes this frame's state into `input` (after Input::beginFrame),
  // `seconds` after the last frame, with the keys and pad read through
  // `kit`, and ages the touch phases for the next frame.
  void apply(Input& input, VehicleKit& kit, float seconds);
  // Focus lost: nothing stays held (a key released in another window never
  // reaches us).
  void releaseAll();

  // What the keys and the pad hold now.
  DeviceState devices() const;

 private:
  void openController(int joystickIndex);

  float pixelScale_ = 1.f;
  int drawableWidth_ = 0, drawableHeight_ = 0;
  Vec2 mouse_{0.f};
  bool mouseHeld_ = false;
  bool mouseReleaseNext_ = false;
  // Phase of the mouse's touch; Stationary while up and not just released.
  Touch::Phase mousePhase_ = Touch::Phase::Stationary;
  std::set<SDL_FingerID> endNext_;
  std::map<SDL_FingerID, Touch> touches_;
  int nextTouchId_ = 1;
  std::map<SDL_FingerID, int> touchIds_;
  // Keyboard: which driving keys are down.
  DeviceState keys_;       // the driving keys held (the pad is read when asked)
  bool viewNext_ = false;  // C or the pad's Y went down since the last frame
  SDL_GameController* controller_ = nullptr;
};

}  // namespace bl::host
