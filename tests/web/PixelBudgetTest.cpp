// The canvas's pixels per CSS pixel: a phone's dense screen is drawn at
// most at twice its CSS size, and a large window stays near 2.5 million
// canvas pixels.
#include <gtest/gtest.h>

#include <cmath>

#include "host/web/PixelBudget.h"

using bl::host::web::PixelBudget;

namespace {

struct Case {
  const char* screen;
  double width, height, devicePixelRatio;
  float ratio;
};

const Case kCases[] = {
    {"phone upright at scale 3", 390, 844, 3, 2.f},
    {"phone sideways at scale 3", 844, 390, 3, 2.f},
    {"phone at scale 2", 412, 915, 2, 2.f},
    {"desktop window at scale 1", 1280, 720, 1, 1.f},
    {"zoomed-out page", 1280, 720, 0.25, 0.5f},
    {"full-HD window at scale 2: held to 2.5 million pixels", 1920, 1080, 2, 1.09803f},
    {"4K screen at scale 1", 3840, 2160, 1, 0.54910f},
    {"no ratio reported", 800, 600, 0, 1.f},
    {"a ratio that is not a number", 800, 600, NAN, 1.f},
    {"a canvas not laid out yet", 0, 0, 3, 2.f},
};

TEST(PixelBudgetTest, RatioPerScreen) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.screen);
    const float ratio = PixelBudget::pixelRatio(c.width, c.height, c.devicePixelRatio);
    EXPECT_NEAR(ratio, c.ratio, 1e-4);
    EXPECT_LE(c.width * c.height * ratio * ratio, PixelBudget::kMaxPixels * 1.0001);
  }
}

}  // namespace
