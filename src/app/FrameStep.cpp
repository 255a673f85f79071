// One frame of the game in front of a player: advert taps, driving touches,
// the engine's frame, and the keys that stand for on-screen buttons.
#include "app/FrameStep.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/ads/HouseAds.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"

namespace bl {

void FrameStep::run(float seconds, Vec2 screen) {
  engine_.system<UiSystem>().setWindowSize(screen);
  routeToInterstitial(engine_.input(), screen);
  touchRouter_.route(engine_, screen);
  // The engine clears the input's edges at the end of each frame.
  engine_.runFrame(std::clamp(seconds, 0.f, kMaxFrameSeconds));
}

void FrameStep::routeToInterstitial(Input& input, Vec2 screen) {
  auto* ads = dynamic_cast<HouseAds*>(&engine_.ads());
  if (!ads || !ads->interstitialShowing()) return;
  // The advert covers the screen: taps go to it, none reaches the game.
  if (input.pointerDown()) ads->tap(input.pointerPosition(), screen, Canvas().scaleFor(screen));
  input.beginFrame();
  input.setPointer(input.pointerPosition(), false);
  input.setTouches({});
}

void FrameStep::pressShortcut(host::Shortcut which) {
  UiSystem& ui = engine_.system<UiSystem>();
  ui.layout();
  if (Button* button = host::findShortcutButton(ui, which)) ui.press(*button);
}

host::GameFrame FrameStep::forHost() {
  return {[this](float seconds, Vec2 screen) { run(seconds, screen); },
          [this](host::Shortcut which) { pressShortcut(which); }};
}

}  // namespace bl
