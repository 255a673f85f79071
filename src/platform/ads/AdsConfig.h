#pragma once
// The house adverts' settings, never code: the ad unit names, how often an
// interstitial may show, and the cards it shows. The app hands the settings
// read from content/ads.json; anything missing or unusable keeps the
// default and is reported once, so a bad settings file cannot break the ads
// service.
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Value.h"

namespace bl {

struct AdsConfig {
  // What a promotion card shows besides its words: the game's own vehicle
  // of that kind, drawn in `colour`.
  enum class Art { Car, Truck, Tractor };
  struct Promotion {
    std::string headline;  // a few words, in capitals on the card
    std::string line;      // one sentence under the picture
    Art art = Art::Car;
    Vec3 colour{0.1f, 0.3f, 0.85f};  // the vehicle's paint, sRGB 0..1
  };

  std::string bannerUnit = "house-banner";
  std::string rectangleUnit = "house-rectangle";
  std::string adaptiveUnit = "house-adaptive";
  std::string interstitialUnit = "house-interstitial";
  // Real seconds of a session before the first interstitial, and at least
  // between two: a show asked for sooner finds nothing to show.
  double interstitialGraceSeconds = 60.0;
  double interstitialGapSeconds = 90.0;
  // The cards the interstitials take turns to show: our own modes and
  // vehicles.
  std::vector<Promotion> promotions = defaultPromotions();

  static std::vector<Promotion> defaultPromotions();

  // `ads` may be null (no entry: all defaults). Problems are appended as
  // plain lines naming the key ("ads.bannerUnit: expected a string").
  static AdsConfig fromSettings(const Value* ads, std::vector<std::string>& problems);
};

}  // namespace bl
