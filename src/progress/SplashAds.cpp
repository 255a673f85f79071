// Runs the launch: start panel for 1 s, splash picture for 4 s, then loads
// "MainMenu".
#include "progress/SplashAds.h"

#include "platform/Engine.h"

namespace bl {

void SplashAds::start() {
  engine().time().setTimeScale(1.f);
  startRoutine(Loading());
}

Routine SplashAds::Loading() {
  co_await WaitSeconds{kPanelSeconds};
  if (splash) splash->setActive(true);
  if (panel) panel->setActive(false);
  co_await WaitSeconds{kSplashSeconds};
  engine().loadScene("MainMenu");
}

BL_REGISTER_CLASS(SplashAds, [](auto& c) {
  c.field("panel", &SplashAds::panel).required();
  c.field("splash", &SplashAds::splash).required();
});

}  // namespace bl
