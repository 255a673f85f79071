#pragma once
// The player's keyboard and gamepad turned into driving input, the same on
// the desktop and in the browser: dead zones on the pad's stick and
// triggers, and steering that turns like a wheel toward where the arrows
// or the stick point (at a steer rate, back to centre at a return rate,
// both slower at speed), so a tap of an arrow does not snap the wheels.
// The numbers are the kit's settings; the host hands the result to the
// game as its driving input, so replays keep what the car was given.
#include "platform/Input.h"

namespace bl {

class SettingsStore;

// What the host read from the devices this frame.
struct DeviceState {
  bool up = false, down = false, left = false, right = false, handbrake = false;
  float stickX = 0.f;           // the pad's steering stick, -1 left .. 1 right
  float stickY = 0.f;           // the pad's pedal stick, -1 back .. 1 forward
  float throttleTrigger = 0.f;  // 0..1
  float brakeTrigger = 0.f;     // 0..1
  bool padHandbrake = false;
};

// The feel of the devices, from the kit's settings (whole numbers there).
struct DrivingFeel {
  float steerRate = 2.5f;         // full lock per second toward where the player steers
  float returnRate = 4.f;         // full lock per second back toward centre
  float rateAtSpeed = 0.4f;       // share of both rates left at kSlowestAtKmh and above
  float stickDeadZone = 0.15f;    // of full travel
  float triggerDeadZone = 0.08f;  // of full travel
  static constexpr float kSlowestAtKmh = 100.f;

  // Keys of the kit's settings: percent of full lock per second, percent
  // of the rates left at speed, percent of travel.
  static constexpr const char* kSteerRateKey = "steerRate";
  static constexpr const char* kReturnRateKey = "steerReturnRate";
  static constexpr const char* kRateAtSpeedKey = "steerRateAtSpeed";
  static constexpr const char* kStickDeadZoneKey = "stickDeadZone";
  static constexpr const char* kTriggerDeadZoneKey = "triggerDeadZone";
  // The settings' values, each kept in a sane range; absent ones keep
  // the defaults above.
  static DrivingFeel from(const SettingsStore& settings);
};

class DeviceDriving {
 public:
  // This frame's driving from `state`, `seconds` after the last frame,
  // with the car going at `speedKmh`.
  DrivingInput step(const DeviceState& state, const DrivingFeel& feel, float speedKmh, float seconds);
  // Outside a dead zone of `zone` of full travel, rescaled to the full range.
  static float deadZone(float value, float zone);

 private:
  float steer_ = 0.f;
};

}  // namespace bl
