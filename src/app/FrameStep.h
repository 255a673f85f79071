#pragma once
// One frame of the game in front of a player, the same in the desktop
// window and in the page: once the host has put this frame's input on the
// engine, a full-screen advert takes the taps for itself, touches on the
// driving controls are routed past the UI, and the engine runs a frame of
// the measured time, never longer than kMaxFrameSeconds. The host loops
// (src/host/DesktopLoop, src/app/web/WebGame) call it; they own the window,
// the clock and the drawing.
#include "host/ButtonShortcuts.h"
#include "host/DrivingTouchRouter.h"
#include "host/GameFrame.h"
#include "platform/Math.h"

namespace bl {

class Engine;
class Input;

class FrameStep {
 public:
  static constexpr float kMaxFrameSeconds = host::kMaxFrameSeconds;

  explicit FrameStep(Engine& engine) : engine_(engine) {}

  // Runs one frame of `seconds` on a screen of `screen` drawable pixels.
  void run(float seconds, Vec2 screen);
  // A key or pad button standing for an on-screen button, pressed between
  // frames: the click runs in the next frame's UI update.
  void pressShortcut(host::Shortcut which);
  // This step as a host loop takes it; it must outlive the loop.
  host::GameFrame forHost();

 private:
  void routeToInterstitial(Input& input, Vec2 screen);

  Engine& engine_;
  host::DrivingTouchRouter touchRouter_;
};

}  // namespace bl
