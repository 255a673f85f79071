// The desktop's own keys and pad buttons, as SDL hands them over: C and the
// pad's Y step the camera view once a press (a held key's repeats do not),
// Escape and B or Start go back, Return and A confirm, F11 toggles the
// full screen.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "host/DesktopInput.h"
#include "platform/Engine.h"
#include "platform/vehicle/VehicleKit.h"

namespace bl::test {
namespace {

using Request = host::DesktopInput::Request;

SDL_Event key(SDL_Scancode code, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

SDL_Event padButton(SDL_GameControllerButton button) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERBUTTONDOWN;
  e.cbutton.button = static_cast<Uint8>(button);
  return e;
}

struct Case {
  const char* name;
  SDL_Event event;
  Request request;
  bool stepsView;
};

TEST(DesktopKeys, ViewBackConfirmAndFullScreen) {
  const Case cases[] = {
      {"C pressed", key(SDL_SCANCODE_C, true), Request::None, true},
      {"C held (a repeat)", key(SDL_SCANCODE_C, true, true), Request::None, false},
      {"C let go", key(SDL_SCANCODE_C, false), Request::None, false},
      {"pad Y", padButton(SDL_CONTROLLER_BUTTON_Y), Request::None, true},
      {"pad X (the handbrake)", padButton(SDL_CONTROLLER_BUTTON_X), Request::None, false},
      {"Escape", key(SDL_SCANCODE_ESCAPE, true), Request::Back, false},
      {"Escape held", key(SDL_SCANCODE_ESCAPE, true, true), Request::None, false},
      {"pad B", padButton(SDL_CONTROLLER_BUTTON_B), Request::Back, false},
      {"pad Start", padButton(SDL_CONTROLLER_BUTTON_START), Request::Back, false},
      {"Return", key(SDL_SCANCODE_RETURN, true), Request::Confirm, false},
      {"pad A", padButton(SDL_CONTROLLER_BUTTON_A), Request::Confirm, false},
      {"F11", key(SDL_SCANCODE_F11, true), Request::ToggleFullscreen, false},
  };
  Engine engine;
  host::DesktopInput input;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(static_cast<int>(input.handle(c.event)), static_cast<int>(c.request));
    input.apply(engine.input(), engine.system<VehicleKit>(), 1.f / 60.f);
    EXPECT_EQ(engine.input().viewPressed(), c.stepsView);
    engine.runFrame(1.f / 60.f);
  }
}

}  // namespace
}  // namespace bl::test
