// The recording ads service logs every call in order; house ads keep one
// banner per position, size the adaptive banner, and show an interstitial
// that only its close button takes down, no more often than their settings
// allow, promoting the game's own modes and vehicles in turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Time.h"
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

TEST(HouseAdsTest, BannersSitInTheirCornersOfTheSafeArea) {
  HouseAds ads;
  // A phone on its side: the notch on the left, the home bar at the bottom.
  const UiRect safe = Insets{141.f, 0.f, 141.f, 63.f}.safeArea(Vec2(2532.f, 1170.f));
  const float s = 1.625f;
  ads.showBanner(AdPosition::TopRight);
  ads.showRectangleBanner(AdPosition::BottomLeft);
  ads.showBanner(AdPosition::Top);
  UiRect tr = HouseAds::placeBanner(*ads.bannerAt(AdPosition::TopRight), safe, s);
  EXPECT_EQ(tr.max.x, 2532.f - 141.f);
  EXPECT_EQ(tr.min.y, 0.f);
  EXPECT_EQ(tr.size(), HouseAds::kStandardSize * s);
  UiRect bl = HouseAds::placeBanner(*ads.bannerAt(AdPosition::BottomLeft), safe, s);
  EXPECT_EQ(bl.min.x, 141.f);
  EXPECT_EQ(bl.max.y, 1170.f - 63.f);
  UiRect top = HouseAds::placeBanner(*ads.bannerAt(AdPosition::Top), safe, s);
  EXPECT_EQ(top.center().x, 1266.f);
  // Never wider than the safe area it sits in.
  HouseAds wide({}, 1280.f);
  wide.showAdaptiveBanner(AdPosition::Top, 0);
  EXPECT_EQ(HouseAds::placeBanner(*wide.bannerAt(AdPosition::Top), safe, 2.f).size().x, safe.size().x);
}

// No limits: every show finds an advert.
AdsConfig unlimited() {
  AdsConfig c;
  c.interstitialGraceSeconds = 0.0;
  c.interstitialGapSeconds = 0.0;
  return c;
}

TEST(HouseAdsTest, TheInterstitialStaysUpUntilItsCloseButton) {
  HouseAds ads(unlimited());
  const UiRect screen = Insets::uniform(8.f).safeArea(Vec2(1280.f, 720.f));
  EXPECT_FALSE(ads.tap(Vec2(10.f), screen, 1.f));  // nothing up: the tap is the game's
  ads.requestInterstitial();
  EXPECT_TRUE(ads.interstitialReady());
  ads.showInterstitial();
  ads.showInterstitial();  // already up: still one ad
  EXPECT_TRUE(ads.interstitialShowing());
  EXPECT_EQ(ads.interstitialsShown(), 1);
  EXPECT_TRUE(ads.tap(Vec2(640.f, 360.f), screen, 1.f));  // swallowed, stays up
  EXPECT_TRUE(ads.interstitialShowing());
  // The close button sits top-left in the safe area, a finger wide: clear
  // of the pause button in the top-right corner.
  UiRect close = HouseAds::closeButtonRect(screen, 1.f);
  EXPECT_EQ(close.min, Vec2(8.f));
  EXPECT_EQ(close.size(), Vec2(HouseAds::kCloseButtonSize));
  EXPECT_TRUE(ads.tap(Vec2(1270.f, 10.f), screen, 1.f));  // the far corner is the advert's
  EXPECT_TRUE(ads.interstitialShowing());
  EXPECT_TRUE(ads.tap(close.center(), screen, 1.f));
  EXPECT_FALSE(ads.interstitialShowing());
  ads.showInterstitial();  // house ads need no request
  EXPECT_EQ(ads.interstitialsShown(), 2);
}

// Like a real network, the house service has nothing to show in the first
// minute of a session and for a minute and a half after each advert, on
// the real clock it is given; the asks in between change nothing.
TEST(HouseAdsTest, InterstitialsShowNoSoonerThanTheSettingsAllow) {
  struct Step {
    double at;  // real seconds into the session
    bool shown;
  };
  const Step steps[] = {{0.0, false},   {30.0, false}, {59.9, false},  {60.0, true}, {100.0, false},
                        {149.9, false}, {150.0, true}, {151.0, false}, {300.0, true}};
  Time clock;
  HouseAds ads;
  ads.setClock(&clock);
  int shown = 0, declined = 0;
  for (const Step& step : steps) {
    clock.beginFrame(static_cast<float>(step.at - clock.realtime()));
    ASSERT_NEAR(clock.realtime(), step.at, 1e-3) << step.at;
    ads.requestInterstitial();
    ads.showInterstitial();
    EXPECT_EQ(ads.interstitialShowing(), step.shown) << "at " << step.at << " s";
    (step.shown ? shown : declined)++;
    EXPECT_EQ(ads.interstitialsShown(), shown);
    EXPECT_EQ(ads.interstitialsDeclined(), declined);
    EXPECT_FALSE(ads.interstitialReady()) << "an ask that finds nothing is still answered";
    ads.closeInterstitial();
  }
  // Without a clock the session never passes its first second.
  HouseAds clockless;
  clockless.showInterstitial();
  EXPECT_FALSE(clockless.interstitialShowing());
}

TEST(HouseAdsTest, TheCardsTakeTurnsOverTheGamesOwnModesAndVehicles) {
  HouseAds ads(unlimited());
  const auto& cards = AdsConfig::defaultPromotions();
  ASSERT_GE(cards.size(), 3u);
  std::vector<AdsConfig::Art> arts;
  for (size_t i = 0; i < cards.size() + 1; ++i) {
    ads.showInterstitial();
    ASSERT_TRUE(ads.interstitialShowing());
    EXPECT_EQ(ads.promotion().headline, cards[i % cards.size()].headline);
    arts.push_back(ads.promotion().art);
    ads.closeInterstitial();
  }
  for (AdsConfig::Art art : {AdsConfig::Art::Car, AdsConfig::Art::Truck, AdsConfig::Art::Tractor})
    EXPECT_NE(std::find(arts.begin(), arts.end(), art), arts.end());
}

TEST(AdsConfigTest, LimitsAndCardsComeFromSettingsAndBadOnesKeepTheDefault) {
  std::vector<std::string> problems;
  Value fine(Value::Map{
      {"interstitialGraceSeconds", Value(10)},
      {"interstitialGapSeconds", Value(45.5)},
      {"promotions",
       Value(Value::Array{Value(Value::Map{{"headline", Value("Night lot")},
                                           {"line", Value("Park under the lamps.")},
                                           {"art", Value("truck")},
                                           {"colour", Value(Value::Array{Value(1), Value(0.5), Value(0)})}})})}});
  AdsConfig c = AdsConfig::fromSettings(&fine, problems);
  EXPECT_TRUE(problems.empty()) << problems.front();
  EXPECT_EQ(c.interstitialGraceSeconds, 10.0);
  EXPECT_EQ(c.interstitialGapSeconds, 45.5);
  ASSERT_EQ(c.promotions.size(), 1u);
  EXPECT_EQ(c.promotions[0].headline, "Night lot");
  EXPECT_EQ(c.promotions[0].art, AdsConfig::Art::Truck);
  EXPECT_EQ(c.promotions[0].colour, Vec3(1.f, 0.5f, 0.f));

  struct Bad {
    const char* what;
    Value ads;
    size_t problems;
  };
  auto card = [](const char* key, Value v) {
    Value::Map m{{"headline", Value("Yard")},
                 {"line", Value("A line.")},
                 {"art", Value("car")},
                 {"colour", Value(Value::Array{Value(0), Value(0), Value(1)})}};
    m[key] = std::move(v);
    return Value(Value::Map{{"promotions", Value(Value::Array{Value(std::move(m))})}});
  };
  const Bad bad[] = {
      {"negative grace", Value(Value::Map{{"interstitialGraceSeconds", Value(-1)}}), 1},
      {"a gap of days", Value(Value::Map{{"interstitialGapSeconds", Value(1e9)}}), 1},
      {"a gap in words", Value(Value::Map{{"interstitialGapSeconds", Value("90")}}), 1},
      {"no cards", Value(Value::Map{{"promotions", Value(Value::Array{})}}), 1},
      {"unknown art", card("art", Value("boat")), 1},
      {"colour out of range", card("colour", Value(Value::Array{Value(2), Value(0), Value(0)})), 1},
      {"headline too long", card("headline", Value(std::string(40, 'A'))), 1},
      {"a line with a line break", card("line", Value("one\ntwo")), 1},
  };
  for (const Bad& b : bad) {
    problems.clear();
    AdsConfig kept = AdsConfig::fromSettings(&b.ads, problems);
    EXPECT_EQ(problems.size(), b.problems) << b.what;
    EXPECT_EQ(kept.interstitialGraceSeconds, 60.0) << b.what;
    EXPECT_EQ(kept.interstitialGapSeconds, 90.0) << b.what;
    EXPECT_EQ(kept.promotions.size(), AdsConfig::defaultPromotions().size()) << b.what;
  }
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
