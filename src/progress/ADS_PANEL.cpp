// Adverts follow the panel that carries this: shown panel, interstitial plus
// top-left and bottom-left rectangle banners; hidden panel, the top banner.
#include "progress/ADS_PANEL.h"

#include "platform/Engine.h"

namespace bl {

void ADS_PANEL::onEnabled() {
  AdsService& ads = engine().ads();
  ads.hideAllBanners();
  ads.showInterstitial();
  ads.showBanner(AdPosition::TopLeft);
  ads.showRectangleBanner(AdPosition::BottomLeft);
}

void ADS_PANEL::onDisabled() {
  AdsService& ads = engine().ads();
  ads.hideAllBanners();
  ads.showBanner(AdPosition::Top);
}

BL_REGISTER_CLASS(ADS_PANEL, [](auto&) {});

}  // namespace bl
