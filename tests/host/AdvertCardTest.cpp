// The house interstitial as the window shows it: an opaque card over the
// whole screen (nothing of the game shows through), the promoted vehicle in
// its paint with the game's tyres, and the light close button in the
// safe area's top-left corner.
#include "HostTestKit.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace bl::test {
namespace {

const Vec3 kGameRed{0.9f, 0.1f, 0.1f};
const Vec3 kTyre{0.1f, 0.1f, 0.1f};

// The game under the advert: a canvas painted red from edge to edge.
void buildRedScreen(Scene& s) {
  Object& canvas = s.addRoot("Canvas");
  canvas.addComponent<Canvas>();
  canvas.addComponent<RectTransform>();
  Object& back = canvas.addChild("Backdrop");
  auto* rect = back.addComponent<RectTransform>();
  rect->anchorMin = Vec2(0.f);
  rect->anchorMax = Vec2(1.f);
  rect->sizeDelta = Vec2(0.f);
  rect->ignoreSafeArea = true;
  back.addComponent<Image>()->color = Vec4(kGameRed, 1.f);
}

int pixelsNear(const host::PixelImage& image, const Vec3& colour, float tolerance) {
  int n = 0;
  for (int y = 0; y < image.height; y += 2)
    for (int x = 0; x < image.width; x += 2) n += near(pixelAt(image, x, y), colour, tolerance);
  return n;
}

TEST_F(HostFixture, TheInterstitialIsAnOpaqueCardOfTheGamesOwnVehicles) {
  AdsConfig config;
  config.interstitialGraceSeconds = 0.0;
  config.interstitialGapSeconds = 0.0;
  ads.configure(config);
  load(buildRedScreen);
  if (!loop) return;
  ASSERT_TRUE(frames(1));
  ASSERT_GT(pixelsNear(shot(), kGameRed, 0.05f), 1000) << "the game's red before the advert";
  for (size_t card = 0; card < config.promotions.size(); ++card) {
    const AdsConfig::Promotion& promo = config.promotions[card];
    SCOPED_TRACE(promo.headline);
    ads.showInterstitial();
    ASSERT_TRUE(ads.interstitialShowing());
    ASSERT_EQ(ads.promotion().headline, promo.headline);
    ASSERT_TRUE(frames(2));
    const host::PixelImage image = shot();
    EXPECT_EQ(pixelsNear(image, kGameRed, 0.05f), 0) << "nothing of the game shows through";
    EXPECT_GT(pixelsNear(image, promo.colour, 0.03f), 200) << "the headline band and the vehicle in its paint";
    EXPECT_GT(pixelsNear(image, kTyre, 0.03f), 30) << "its tyres";
    // The close button, a light disc, in the corner of the safe area (the
    // window keeps an 8-pixel margin).
    const UiRect close =
        HouseAds::closeButtonRect(engine->system<UiSystem>().safeArea(), Canvas().scaleFor(Vec2(kWidth, kHeight)));
    EXPECT_LT(close.min.x, 20.f);
    EXPECT_LT(close.min.y, 20.f);
    const Vec2 c = close.center();
    EXPECT_TRUE(near(pixelAt(image, static_cast<int>(c.x) + 6, static_cast<int>(c.y) - 8), Vec3(0.93f), 0.05f));
    ads.closeInterstitial();
  }
}

}  // namespace
}  // namespace bl::test
