#pragma once
// The ads service an engine uses when the host gives none: every call goes to
// the log, so a headless run still shows what the screens asked for.
#include "platform/AdsService.h"
#include "platform/System.h"

namespace bl {

class LoggingAds : public AdsService {
 public:
  explicit LoggingAds(System& system) : system_(system) {}
  void showBanner(AdPosition position) override;
  void showRectangleBanner(AdPosition position) override;
  void showAdaptiveBanner(AdPosition position, int customWidth) override;
  void hideBanner(AdPosition position) override;
  void hideAllBanners() override;
  void requestInterstitial() override;
  void showInterstitial() override;

 private:
  void say(const char* what, AdPosition position);
  System& system_;
};

}  // namespace bl
