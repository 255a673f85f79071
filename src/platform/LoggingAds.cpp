/*
 * Turns each ads request into one log line starting with "ads: " and does nothing else. Requests
 * that carry only a position share say, which appends the position's name.
 */
#include "platform/LoggingAds.h"

#include <string>

namespace bl {

void LoggingAds::showBanner(AdPosition p) { say("show banner", p); }
void LoggingAds::showRectangleBanner(AdPosition p) { say("show rectangle banner", p); }
// Builds its own line because say takes no width.
void LoggingAds::showAdaptiveBanner(AdPosition p, int width) {
  system_.log("ads: show adaptive banner " + std::string(adPositionName(p)) + " width " + std::to_string(width));
}
void LoggingAds::hideBanner(AdPosition p) { say("hide banner", p); }
void LoggingAds::hideAllBanners() { system_.log("ads: hide all banners"); }
void LoggingAds::requestInterstitial() { system_.log("ads: request interstitial"); }
void LoggingAds::showInterstitial() { system_.log("ads: show interstitial"); }

void LoggingAds::say(const char* what, AdPosition p) {
  system_.log(std::string("ads: ") + what + " " + adPositionName(p));
}

}  // namespace bl
