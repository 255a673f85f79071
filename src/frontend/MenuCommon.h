#pragma once
// Steps every menu screen repeats when it starts: the stored sound switch
// turned into the global audio pause, and the single top banner.
#include <cstdint>

namespace bl {

class Engine;

struct MenuCommon {
  // Width of the menus' adaptive top banner, reference-canvas pixels.
  static constexpr int kTopBannerWidth = 728;

  // Reads "IsSoundOn" with `defaultValue`; pauses all audio when it is 0 and
  // resumes it otherwise. Returns the value read.
  static int32_t applySoundSwitch(Engine& engine, int32_t defaultValue);
  // Hides every banner, then shows the adaptive banner at the top.
  static void showTopBanner(Engine& engine);
};

}  // namespace bl
