// The recording ads service logs every call in order; house ads keep one
// banner per position, size the adaptive banner, and show an interstitial
// that only its close button takes down.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads/AdsConfig.h"
#include "platform/ads/HouseAds.h"
#include "platform/ads/RecordingAds.h"

namespace bl {
namespace {

TEST(RecordingAdsTest, LogsEveryCallInOrder) {
  RecordingAds ads;
  AdsService& service = ads;
  // The ad panel's show, then hide (an interstitial between the banners).
  service.hideAllBanners();
  service.showInterstitial();
  service.showBanner(AdPosition::TopLeft);
  service.showRectangleBanner(AdPosition::BottomLeft);
  service.hideAllBanners();
  service.showBanner(AdPosition::Top);
  service.showAdaptiveBanner(AdPosition::Top, 0);
  service.hideBanner(AdPosition::BottomRight);
  service.hideBanner(AdPosition::TopRight);
  service.requestInterstitial();
  EXPECT_EQ(ads.calls(), (std::vector<std::string>{"hideAllBanners", "showInterstitial", "showBanner TopLeft",
                                                   "showRectangleBanner BottomLeft", "hideAllBanners", "showBanner Top",
                                                   "showAdaptiveBanner Top 0", "hideBanner BottomRight",
                                                   "hideBanner TopRight", "requestInterstitial"}));
  ads.clear();
  EXPECT_TRUE(ads.calls().empty());
}

TEST(HouseAdsTest, OneBannerPerPositionAndHidingByPositionOrAll) {
  HouseAds ads;
  ads.showBanner(AdPosition::TopLeft);
  ads.showBanner(AdPosition::TopRight);
  ads.showRectangleBanner(AdPosition::TopLeft);  // replaces the standard one there
  ASSERT_EQ(ads.banners().size(), 2u);
  EXPECT_EQ(ads.bannerAt(AdPosition::TopLeft)->kind, HouseAds::BannerKind::Rectangle);
  EXPECT_EQ(ads.bannerAt(AdPosition::TopLeft)->size, HouseAds::kRectangleSize);
  ads.hideBanner(AdPosition::TopRight);
  ads.hideBanner(AdPosition::Bottom);  // nothing there: nothing happens
  ASSERT_EQ(ads.banners().size(), 1u);
  ads.hideAllBanners();
  EXPECT_TRUE(ads.banners().empty());
}

struct AdaptiveCase {
  int customWidth;
  float width;
};

class AdaptiveWidths : public ::testing::TestWithParam<AdaptiveCase> {};

TEST_P(AdaptiveWidths, FullWidthForZeroAndNeverWiderThanTheScreen) {
  HouseAds ads({}, 1280.f);
  ads.showAdaptiveBanner(AdPosition::Top, GetParam().customWidth);
  EXPECT_EQ(ads.bannerAt(AdPosition::Top)->size, Vec2(GetParam().width, HouseAds::kAdaptiveHeight));
}

INSTANTIATE_TEST_SUITE_P(Table, AdaptiveWidths,
                         ::testing::Values(AdaptiveCase{0, 1280.f}, AdaptiveCase{320, 320.f},
                                           AdaptiveCase{5000, 1280.f}, AdaptiveCase{-40, 1280.f}));

TEST(HouseAdsTest, BannersSitInTheirCornersOfTheScreen) {
  HouseAds ads;
  const Vec2 screen(1920.f, 1080.f);
  const float s = 1.5f;
  ads.showBanner(AdPosition::TopRight);
  ads.showRectangleBanner(AdPosition::BottomLeft);
  ads.showBanner(AdPosition::Top);
  UiRect tr = HouseAds::placeBanner(*ads.bannerAt(AdPosition::TopRight), screen, s);
  EXPECT_EQ(tr.max.x, 1920.f);
  EXPECT_EQ(tr.min.y, 0.f);
  EXPECT_EQ(tr.size(), HouseAds::kStandardSize * s);
  UiRect bl = HouseAds::placeBanner(*ads.bannerAt(AdPosition::BottomLeft), screen, s);
  EXPECT_EQ(bl.min.x, 0.f);
  EXPECT_EQ(bl.max.y, 1080.f);
  UiRect top = HouseAds::placeBanner(*ads.bannerAt(AdPosition::Top), screen, s);
  EXPECT_EQ(top.center().x, 960.f);
}

TEST(HouseAdsTest, TheInterstitialStaysUpUntilItsCloseButton) {
  HouseAds ads;
  const Vec2 screen(1280.f, 720.f);
  EXPECT_FALSE(ads.tap(Vec2(10.f), screen, 1.f));  // nothing up: the tap is the game's
  ads.requestInterstitial();
  EXPECT_TRUE(ads.interstitialReady());
  ads.showInterstitial();
  ads.showInterstitial();  // already up: still one ad
  EXPECT_TRUE(ads.interstitialShowing());
  EXPECT_EQ(ads.interstitialsShown(), 1);
  EXPECT_TRUE(ads.tap(Vec2(640.f, 360.f), screen, 1.f));  // swallowed, stays up
  EXPECT_TRUE(ads.interstitialShowing());
  UiRect close = HouseAds::closeButtonRect(screen, 1.f);
  EXPECT_TRUE(ads.tap(close.center(), screen, 1.f));
  EXPECT_FALSE(ads.interstitialShowing());
  ads.showInterstitial();  // house ads need no request
  EXPECT_EQ(ads.interstitialsShown(), 2);
}

TEST(AdsConfigTest, UnitNamesComeFromSettingsAndBadOnesKeepTheDefault) {
  std::vector<std::string> problems;
  AdsConfig none = AdsConfig::fromSettings(nullptr, problems);
  EXPECT_EQ(none.bannerUnit, "house-banner");
  EXPECT_TRUE(problems.empty());

  Value ads(Value::Map{{"bannerUnit", Value("menu-banner-1")},
                       {"interstitialUnit", Value(12)},
                       {"rectangleUnit", Value("has space")},
                       {"adaptiveUnit", Value(std::string(65, 'a'))},
                       {"videoUnit", Value("x")}});
  AdsConfig c = AdsConfig::fromSettings(&ads, problems);
  EXPECT_EQ(c.bannerUnit, "menu-banner-1");
  EXPECT_EQ(c.interstitialUnit, "house-interstitial");
  EXPECT_EQ(c.rectangleUnit, "house-rectangle");
  EXPECT_EQ(c.adaptiveUnit, "house-adaptive");
  EXPECT_EQ(problems.size(), 4u);
  HouseAds house(c);
  house.showBanner(AdPosition::Top);
  EXPECT_EQ(house.bannerAt(AdPosition::Top)->unit, "menu-banner-1");

  problems.clear();
  Value notAMap("banner");
  AdsConfig::fromSettings(&notAMap, problems);
  EXPECT_EQ(problems.size(), 1u);
}

}  // namespace
}  // namespace bl
