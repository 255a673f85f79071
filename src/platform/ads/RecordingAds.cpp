// Logs every ads call in order, so tests can compare the exact sequence a
// screen asks for.
#include "platform/ads/RecordingAds.h"

namespace bl {

void RecordingAds::record(const char* call, AdPosition position) {
  calls_.push_back(std::string(call) + " " + adPositionName(position));
}

void RecordingAds::showBanner(AdPosition position) { record("showBanner", position); }
void RecordingAds::showRectangleBanner(AdPosition position) { record("showRectangleBanner", position); }
void RecordingAds::showAdaptiveBanner(AdPosition position, int customWidth) {
  record("showAdaptiveBanner", position);
  calls_.back() += " " + std::to_string(customWidth);
}
void RecordingAds::hideBanner(AdPosition position) { record("hideBanner", position); }
void RecordingAds::hideAllBanners() { calls_.push_back("hideAllBanners"); }
void RecordingAds::requestInterstitial() { calls_.push_back("requestInterstitial"); }
void RecordingAds::showInterstitial() { calls_.push_back("showInterstitial"); }

}  // namespace bl
