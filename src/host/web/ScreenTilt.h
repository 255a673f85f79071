#pragma once
// The steering roll of a phone, from its orientation sensor and the angle
// the screen is turned to, so that rolling the phone like a wheel steers
// whichever way it is held: upright, sideways either way, or upside down,
// flat on a table or held up to the face.
namespace bl::host::web {

class ScreenTilt {
 public:
  // This many degrees of roll is full lock.
  static constexpr double kFullTiltDegrees = 30.0;

  // Degrees by which the screen's left-to-right axis dips below the horizon
  // (positive: its right edge is lower), from the deviceorientation event's
  // `beta` and `gamma` (degrees, the device's own axes) and the screen's
  // orientation angle (screen.orientation.angle or window.orientation: 0,
  // 90, 180, 270, or -90 for 270).
  static double rollDegrees(double beta, double gamma, int screenAngle);
  // The roll as steering, -1 (left) .. 1 (right).
  static float steer(double beta, double gamma, int screenAngle);
};

}  // namespace bl::host::web
