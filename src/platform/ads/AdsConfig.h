#pragma once
// Ad unit names: settings, never code. The app hands the "ads" entry of its
// settings tree; anything missing or unusable keeps the default and is
// reported once, so a bad settings file cannot break the ads service.
#include <string>
#include <vector>

#include "platform/Value.h"

namespace bl {

struct AdsConfig {
  std::string bannerUnit = "house-banner";
  std::string rectangleUnit = "house-rectangle";
  std::string adaptiveUnit = "house-adaptive";
  std::string interstitialUnit = "house-interstitial";

  // `ads` may be null (no entry: all defaults). Problems are appended as
  // plain lines naming the key ("ads.bannerUnit: expected a string").
  static AdsConfig fromSettings(const Value* ads, std::vector<std::string>& problems);
};

}  // namespace bl
