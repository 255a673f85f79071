#pragma once
// How many canvas pixels the page draws per CSS pixel. A phone's screen may
// have three or more device pixels to the CSS pixel; drawing all of them
// costs the frame rate and looks no sharper at arm's length, so the canvas
// takes the screen's density only up to kMaxPixelRatio, and less where the
// canvas would still hold more than kMaxPixels (a large desktop window).
namespace bl::host::web {

class PixelBudget {
 public:
  static constexpr double kMaxPixelRatio = 2.0;
  static constexpr double kMinPixelRatio = 0.5;
  static constexpr double kMaxPixels = 2.5e6;

  // Canvas pixels per CSS pixel for a canvas of `cssWidth` x `cssHeight`
  // CSS pixels on a screen of `devicePixelRatio` (window.devicePixelRatio;
  // anything not a positive number counts as 1).
  static float pixelRatio(double cssWidth, double cssHeight, double devicePixelRatio);
};

}  // namespace bl::host::web
