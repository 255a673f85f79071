#pragma once
// An ads service for tests and the headless runner: it shows nothing and
// logs every call in order as one text line ("showBanner Top",
// "showAdaptiveBanner Top 0", "hideAllBanners", "requestInterstitial").
#include <string>
#include <vector>

#include "platform/AdsService.h"

namespace bl {

class RecordingAds : public AdsService {
 public:
  void showBanner(AdPosition position) override;
  void showRectangleBanner(AdPosition position) override;
  void showAdaptiveBanner(AdPosition position, int customWidth) override;
  void hideBanner(AdPosition position) override;
  void hideAllBanners() override;
  void requestInterstitial() override;
  void showInterstitial() override;

  const std::vector<std::string>& calls() const { return calls_; }
  void clear() { calls_.clear(); }

 private:
  void record(const char* call, AdPosition position);
  std::vector<std::string> calls_;
};

}  // namespace bl
