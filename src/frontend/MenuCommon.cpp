// The sound switch and the top banner, as every menu screen applies them.
#include "frontend/MenuCommon.h"

#include "platform/Engine.h"
#include "platform/audio/AudioSystem.h"
#include "progress/ProgressStore.h"

namespace bl {

int32_t MenuCommon::applySoundSwitch(Engine& engine, int32_t defaultValue) {
  int32_t on = ProgressStore(engine).read(ProgressStore::kIsSoundOn, defaultValue);
  engine.system<AudioSystem>().setPaused(on == 0);
  return on;
}

void MenuCommon::showTopBanner(Engine& engine) {
  engine.ads().hideAllBanners();
  engine.ads().showAdaptiveBanner(AdPosition::Top, kTopBannerWidth);
}

}  // namespace bl
