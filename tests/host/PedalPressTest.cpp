// Presses and releases of the on-screen pedals and arrows, in every order a
// mouse or fingers can give them within and across frames, through the
// desktop's SDL input into the driving controls: whatever was let go is no
// longer held, whatever went down is.
#include <SDL.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "host/DesktopInput.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/vehicle/DrivingControls.h"
#include "platform/vehicle/VehicleKit.h"

namespace bl::test {
namespace {

using Control = DrivingControls::Control;
// The one screen size in use: the input's drawable size, the layout and the touch handling must
// all get it, or an event aimed at a control would land elsewhere.
constexpr int kW = 1280, kH = 720;

// One pointer event, aimed at the centre of the control `on`. Mouse kinds ignore `finger`.
struct Act {
  enum Kind { MouseDown, MouseUp, MouseMove, FingerDown, FingerUp, FingerMove } kind;
  Control on;      // where it happens
  int finger = 0;  // SDL's finger id
};

// `held` is compared once the whole frame has run, so a press and release within one frame still
// expects the control there, and the next frame expects it gone.
struct Frame {
  std::vector<Act> acts;   // the events of one frame, in order
  std::set<Control> held;  // held after it
};

// `name` goes into the failure trace. The frames run in order and each builds on what the earlier
// ones left held.
struct Case {
  const char* name;
  std::vector<Frame> frames;
};

using A = Act;
const Control GO = Control::Throttle, BRAKE = Control::Brake, LEFT = Control::Left, RIGHT = Control::Right,
              P = Control::Handbrake;

// Built on the first call and then shared. A frame with no acts checks that a hold lasts without
// new events. In the drag case the press starts on GO, so moving to BRAKE keeps {GO}, and letting
// go over BRAKE leaves {}.
const std::vector<Case>& cases() {
  static const std::vector<Case> table = {
      {"mouse: off GO and onto the arrow in one frame",
       {{{{A::MouseDown, GO}}, {GO}},
        {{{A::MouseUp, GO}, {A::MouseDown, RIGHT}}, {RIGHT}},
        {{{A::MouseUp, RIGHT}}, {}}}},
      {"mouse: off BRAKE and onto GO in one frame, twice",
       {{{{A::MouseDown, BRAKE}}, {BRAKE}},
        {{{A::MouseUp, BRAKE}, {A::MouseDown, GO}}, {GO}},
        {{{A::MouseUp, GO}, {A::MouseDown, BRAKE}}, {BRAKE}},
        {{}, {BRAKE}}}},
      {"mouse: up and down again on the same pedal in one frame",
       {{{{A::MouseDown, GO}}, {GO}}, {{{A::MouseUp, GO}, {A::MouseDown, GO}}, {GO}}, {{{A::MouseUp, GO}}, {}}}},
      {"mouse: a click inside one frame holds for that frame only",
       {{{{A::MouseDown, P}, {A::MouseUp, P}}, {P}}, {{}, {}}}},
      {"mouse: dragged off GO onto BRAKE still holds GO",
       {{{{A::MouseDown, GO}}, {GO}}, {{{A::MouseMove, BRAKE}}, {GO}}, {{{A::MouseUp, BRAKE}}, {}}}},
      {"fingers: one leaves GO as another lands on BRAKE",
       {{{{A::FingerDown, GO, 1}}, {GO}}, {{{A::FingerUp, GO, 1}, {A::FingerDown, BRAKE, 2}}, {BRAKE}}, {{}, {BRAKE}}}},
      {"fingers: the same finger id up on GO and down on the arrow in one frame",
       {{{{A::FingerDown, GO, 7}}, {GO}}, {{{A::FingerUp, GO, 7}, {A::FingerDown, LEFT, 7}}, {LEFT}}, {{}, {LEFT}}}},
      {"fingers: GO and the arrow held, the arrow let go",
       {{{{A::FingerDown, GO, 1}, {A::FingerDown, RIGHT, 2}}, {GO, RIGHT}},
        {{{A::FingerUp, RIGHT, 2}}, {GO}},
        {{{A::FingerDown, LEFT, 3}}, {GO, LEFT}},
        {{{A::FingerUp, GO, 1}, {A::FingerUp, LEFT, 3}}, {}}}},
      {"fingers: a tap inside one frame holds for that frame only",
       {{{{A::FingerDown, BRAKE, 4}, {A::FingerUp, BRAKE, 4}}, {BRAKE}}, {{}, {}}}},
      {"mouse and finger: the mouse leaves GO while a finger holds the arrow",
       {{{{A::MouseDown, GO}, {A::FingerDown, RIGHT, 1}}, {GO, RIGHT}},
        {{{A::MouseUp, GO}, {A::MouseDown, BRAKE}}, {BRAKE, RIGHT}},
        {{{A::FingerUp, RIGHT, 1}}, {BRAKE}}}},
  };
  return table;
}

class PedalPress : public ::testing::Test {
 protected:
  // The scene has to be loaded before the lookup, because its builder is what adds the
  // DrivingControls.
  void SetUp() override {
    engine.setSceneSource(&scenes);
    scenes.add("Controls", [](Scene& s) { s.addRoot("DriveCanvas").addComponent<DrivingControls>(); });
    ASSERT_TRUE(engine.loadSceneNow("Controls"));
    controls = engine.system<VehicleKit>().drivingControls();
    ASSERT_NE(controls, nullptr);
    input.setDrawableSize(kW, kH);
  }
  // Uses the same scheme, size and safe area as `frame`, so the point lies on the control being
  // tested. A missing control fails the test without stopping it, as gtest's ASSERT macros need a
  // void function.
  Vec2 at(Control c) {
    for (const auto& w : controls->layout(ControlScheme::Buttons, Vec2(kW, kH), safe()))
      if (w.control == c) return w.centre;
    ADD_FAILURE() << "no such control in the buttons scheme";
    return Vec2(0.f);
  }
  // SDL gives mouse positions in whole pixels but finger positions as fractions of the window: x =
  // 640 is sent as 640 for the mouse and as 0.5 for a finger.
  void send(const Act& a) {
    const Vec2 p = at(a.on);
    SDL_Event e{};
    switch (a.kind) {
      case Act::MouseDown:
      case Act::MouseUp:
        e.type = a.kind == Act::MouseDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(p.x);
        e.button.y = static_cast<int>(p.y);
        break;
      case Act::MouseMove:
        e.type = SDL_MOUSEMOTION;
        e.motion.x = static_cast<int>(p.x);
        e.motion.y = static_cast<int>(p.y);
        break;
      case Act::FingerDown:
      case Act::FingerUp:
      case Act::FingerMove:
        e.type = a.kind == Act::FingerDown ? SDL_FINGERDOWN : a.kind == Act::FingerUp ? SDL_FINGERUP : SDL_FINGERMOTION;
        e.tfinger.fingerId = a.finger;
        e.tfinger.x = p.x / kW;
        e.tfinger.y = p.y / kH;
        break;
    }
    input.handle(e);
  }
  // One frame as the desktop loop runs it: events, input, touches to the
  // controls, the engine's frame.
  void frame(const std::vector<Act>& acts) {
    // All events go in before the input is applied once, which is how a release and a new press
    // come to share a frame.
    for (const Act& a : acts) send(a);
    input.apply(engine.input(), engine.system<VehicleKit>(), 1.f / 60.f);
    controls->handleTouches(engine.input().touches(), Vec2(kW, kH), safe(), ControlScheme::Buttons);
    engine.runFrame(1.f / 60.f);
  }
  // The whole screen: this test has no notch.
  static UiRect safe() { return UiRect{Vec2(0.f), Vec2(kW, kH)}; }
  // Asks only about the five button controls. The wheel and joystick are not looked at.
  std::set<Control> held() const {
    std::set<Control> out;
    for (Control c : {GO, BRAKE, LEFT, RIGHT, P})
      if (controls->pressed(c)) out.insert(c);
    return out;
  }

  // Declared before the engine, which is given its address, so it is destroyed after the engine.
  CodeSceneSource scenes;
  Engine engine;
  host::DesktopInput input;
  DrivingControls* controls = nullptr;
};

// Gives readable failures: two held controls print like "{GO RIGHT}", none as "{}". The set is
// sorted, so equal sets give equal strings.
std::string names(const std::set<Control>& held) {
  // Indexed by the enum's value, so the order here must match Control's enumerators.
  static const char* kNames[] = {"GO", "BRAKE", "LEFT", "RIGHT", "P", "wheel", "joystick"};
  std::string s = "{";
  for (Control c : held) s += std::string(s.size() > 1 ? " " : "") + kNames[static_cast<int>(c)];
  return s + "}";
}

TEST_F(PedalPress, EveryOrderOfPressAndReleaseLeavesHeldWhatIsHeld) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    // The cases share one engine and input, so whatever the last one left held is dropped first.
    input.releaseAll();
    frame({});
    frame({});
    // Stops the whole test, since later cases would start with a control already held. A wrong
    // frame below only records a failure and goes on.
    ASSERT_TRUE(held().empty()) << names(held());
    for (size_t i = 0; i < c.frames.size(); ++i) {
      frame(c.frames[i].acts);
      EXPECT_EQ(names(held()), names(c.frames[i].held)) << "after frame " << i + 1;
    }
  }
}

}  // namespace
}  // namespace bl::test
