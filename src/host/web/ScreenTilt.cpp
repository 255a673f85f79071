#include "host/web/ScreenTilt.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bl::host::web {

double ScreenTilt::rollDegrees(double beta, double gamma, int screenAngle) {
  constexpr double kRadians = std::numbers::pi / 180.0;
  // Gravity in the device's axes (x to the right of the natural upright
  // screen, y to its top): beta turns about x, then gamma about y.
  const double b = beta * kRadians, g = gamma * kRadians;
  const double gravityX = std::sin(g) * std::cos(b), gravityY = -std::sin(b);
  // The screen's right-hand direction in those axes: the device's x turned
  // back by the screen's angle (at 90 the device's top is on the left, so
  // the screen's right is the device's bottom).
  const int quarter = ((screenAngle % 360 + 360) % 360 + 45) / 90 % 4;
  static constexpr double kCos[] = {1, 0, -1, 0}, kSin[] = {0, 1, 0, -1};
  const double down = kCos[quarter] * gravityX - kSin[quarter] * gravityY;
  return std::asin(std::clamp(down, -1.0, 1.0)) / kRadians;
}

float ScreenTilt::steer(double beta, double gamma, int screenAngle) {
  const double roll = rollDegrees(beta, gamma, screenAngle);
  if (!std::isfinite(roll)) return 0.f;
  return static_cast<float>(std::clamp(roll / kFullTiltDegrees, -1.0, 1.0));
}

}  // namespace bl::host::web
