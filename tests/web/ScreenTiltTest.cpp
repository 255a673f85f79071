// The phone's roll steers in every way the screen can be turned: the same
// roll of the phone gives the same steering whether it is held upright,
// sideways either way or upside down, and the other axis (tipping the
// phone towards or away from the face) does not steer.
#include <gtest/gtest.h>

#include <cmath>

#include "host/web/ScreenTilt.h"

using bl::host::web::ScreenTilt;

namespace {

struct Case {
  const char* held;
  int angle;
  double beta, gamma;
  double roll;  // degrees, positive: right edge of the screen down
};

// beta turns about the device's own x axis (across its natural upright
// screen), gamma about its y axis (along it); at screen angle 90 the
// device's top is on the player's left.
const Case kCases[] = {
    {"upright, flat, rolled right", 0, 0, 15, 15},
    {"upright, flat, rolled left", 0, 0, -20, -20},
    {"upright, tipped towards the face only", 0, 40, 0, 0},
    {"upright, held up at 60 degrees, rolled right", 0, 60, 20, 9.85},
    {"sideways (top left), its top edge raised", 90, 15, 0, 15},
    {"sideways (top left), its top edge lowered", 90, -25, 0, -25},
    {"sideways (top left), tipped towards the face only", 90, 0, 30, 0},
    {"sideways (top right), its top edge raised", 270, 15, 0, -15},
    {"sideways (top right) as window.orientation says it", -90, 15, 0, -15},
    {"upside down, rolled", 180, 0, 15, -15},
    {"sideways, an angle past a full turn", 450, 15, 0, 15},
};

TEST(ScreenTiltTest, RollAcrossTheScreenInEveryOrientation) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.held);
    EXPECT_NEAR(ScreenTilt::rollDegrees(c.beta, c.gamma, c.angle), c.roll, 0.05);
  }
}

TEST(ScreenTiltTest, SteeringReachesFullLockAndStops) {
  EXPECT_FLOAT_EQ(ScreenTilt::steer(0, 15, 0), 0.5f);
  EXPECT_FLOAT_EQ(ScreenTilt::steer(15, 0, 90), 0.5f);
  EXPECT_FLOAT_EQ(ScreenTilt::steer(0, 60, 0), 1.f);
  EXPECT_FLOAT_EQ(ScreenTilt::steer(-80, 0, 90), -1.f);
}

TEST(ScreenTiltTest, NoReadingGivesNoSteering) {
  EXPECT_TRUE(std::isnan(ScreenTilt::rollDegrees(NAN, 10, 0)));
  EXPECT_FLOAT_EQ(ScreenTilt::steer(NAN, NAN, 90), 0.f);
}

}  // namespace
