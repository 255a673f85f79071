/*
 * Replaces an unusable ratio with 1, clamps it, then lowers it if the canvas is too large.
 */
#include "host/web/PixelBudget.h"

#include <algorithm>
#include <cmath>

namespace bl::host::web {

float PixelBudget::pixelRatio(double cssWidth, double cssHeight, double devicePixelRatio) {
  double ratio = std::isfinite(devicePixelRatio) && devicePixelRatio > 0.0 ? devicePixelRatio : 1.0;
  ratio = std::clamp(ratio, kMinPixelRatio, kMaxPixelRatio);
  const double area = cssWidth * cssHeight;
  // At 2560 x 1440 and ratio 2, 14.7 million pixels exceed the cap, giving about 0.82. This may go
  // below kMinPixelRatio.
  if (std::isfinite(area) && area > 0.0 && area * ratio * ratio > kMaxPixels) ratio = std::sqrt(kMaxPixels / area);
  return static_cast<float>(ratio);
}

}  // namespace bl::host::web
