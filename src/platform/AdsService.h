#pragma once
// The advertising service the screens call: banners at named positions,
// hiding by position or all, interstitials. No network: the house-ads
// service draws placeholders; the recording one logs calls for tests.
#include <string>
#include <vector>

namespace bl {

enum class AdPosition { Top, TopLeft, TopRight, BottomRight, BottomLeft, Bottom };
const char* adPositionName(AdPosition p);

class AdsService {
 public:
  virtual ~AdsService() = default;
  virtual void showBanner(AdPosition position) = 0;
  // The rectangle banner at the bottom-left.
  virtual void showRectangleBanner(AdPosition position) = 0;
  // The adaptive banner at the top with a custom width (pixels of the
  // reference canvas; 0: the full width).
  virtual void showAdaptiveBanner(AdPosition position, int customWidth) = 0;
  virtual void hideBanner(AdPosition position) = 0;
  virtual void hideAllBanners() = 0;
  virtual void requestInterstitial() = 0;
  virtual void showInterstitial() = 0;
};

}  // namespace bl
