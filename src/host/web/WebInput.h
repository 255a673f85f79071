#pragma once
// The browser's input for the game: touches (every finger, for the
// on-screen pedals and wheel of each control scheme), the mouse as one more
// touch and as the pointer, arrows/WASD and space as driving, a gamepad
// (standard mapping) as driving too, both through the vehicle kit's dead
// zones and steering feel, C and the pad's Y as the next camera view,
// Escape and Enter as the screen's back and confirm buttons, and the
// device's roll across the screen (ScreenTilt) where the browser gives
// orientation events. Positions are canvas pixels (CSS pixels times the
// device pixel ratio), origin top-left, as the UI lays out.
#include <emscripten/html5.h>

#include <map>
#include <set>

#include "platform/Input.h"
#include "platform/vehicle/DeviceDriving.h"

namespace bl {
class VehicleKit;
}

namespace bl::host::web {

class WebInput {
 public:
  enum class Request { None, Back, Confirm };

  // Registers the event callbacks on the canvas (pointer) and the window
  // (keys, orientation); they are removed on destruction.
  explicit WebInput(const char* canvasSelector);
  ~WebInput();
  WebInput(const WebInput&) = delete;
  WebInput& operator=(const WebInput&) = delete;

  // Canvas pixels per CSS pixel (events come in CSS pixels).
  void setPixelScale(float scale) { pixelScale_ = scale; }

  // Writes this frame's state into `input`, `seconds` after the last
  // frame, with the keys and pad read through `kit`, and ages the touch
  // phases.
  void apply(Input& input, VehicleKit& kit, float seconds);
  // The key presses asking for a named button since the last call.
  Request takeRequest();
  // The page was hidden: nothing stays held.
  void releaseAll();
  // Where the player refused motion access (the page asks on iPhones), the
  // tilt controls cannot steer: the kit's scheme turns to the on-screen
  // wheel, and the page says why. Returns whether it turned.
  bool steerWithoutMotion(VehicleKit& kit);
  // Called by the page when the player refused motion access.
  static void motionRefused();

  // The event handlers (public for the C callbacks and the tests).
  void touch(int eventType, const EmscriptenTouchEvent& e);
  void mouse(int eventType, const EmscriptenMouseEvent& e);
  bool key(int eventType, const EmscriptenKeyboardEvent& e);
  void orientation(const EmscriptenDeviceOrientationEvent& e);

 private:
  const char* canvas_;
  float pixelScale_ = 1.f;
  // Fingers by the browser's identifier; the mouse under kMouseId.
  std::map<long, Touch> touches_;
  std::set<long> endNext_;  // went up in the frame they went down
  Vec2 mousePosition_{0.f};
  int nextTouchId_ = 1;
  // The keys, and the first connected gamepad sampled now.
  DeviceState devices();

  DeviceState keys_;       // the driving keys held
  bool viewNext_ = false;  // C went down since the last frame
  bool padY_ = false;      // the pad's Y was down at the last sample
  bool haveTilt_ = false;
  float tilt_ = 0.f;
  Request request_ = Request::None;
};

}  // namespace bl::host::web
