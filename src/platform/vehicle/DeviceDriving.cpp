/*
 * Turns one frame of device state into throttle, brake, handbrake and steering. Pedals follow the
 * devices at once, while steering carries over in steer_ from call to call and moves at limited
 * rates. So step must run once per frame, in order, on the same object.
 */
#include "platform/vehicle/DeviceDriving.h"

#include <algorithm>
#include <cmath>

#include "platform/SettingsStore.h"

namespace bl {
namespace {

// On a tie `a` wins, so a held arrow beats a stick at full travel; both arrows together give 0 and
// leave the stick in charge.
float larger(float a, float b) { return std::fabs(a) >= std::fabs(b) ? a : b; }

// Stored as whole percent: 2.5 is kept as 250. The callers' limits matter to the divisions below:
// rates stay above 0 and dead zones below 1.
float percentOf(const SettingsStore& s, const char* key, float fallback, float low, float high) {
  const int32_t stored = s.getInt(key, static_cast<int32_t>(std::lround(fallback * 100.f)));
  return std::clamp(static_cast<float>(stored) / 100.f, low, high);
}

}  // namespace

DrivingFeel DrivingFeel::from(const SettingsStore& s) {
  DrivingFeel f;
  f.steerRate = percentOf(s, kSteerRateKey, f.steerRate, 0.2f, 50.f);
  f.returnRate = percentOf(s, kReturnRateKey, f.returnRate, 0.2f, 50.f);
  f.rateAtSpeed = percentOf(s, kRateAtSpeedKey, f.rateAtSpeed, 0.05f, 1.f);
  f.stickDeadZone = percentOf(s, kStickDeadZoneKey, f.stickDeadZone, 0.f, 0.9f);
  f.triggerDeadZone = percentOf(s, kTriggerDeadZoneKey, f.triggerDeadZone, 0.f, 0.9f);
  return f;
}

// Rescaling avoids a jump at the zone's edge: with zone 0.15, 0.575 gives 0.425 / 0.85 = 0.5.
float DeviceDriving::deadZone(float value, float zone) {
  const float m = std::fabs(value);
  if (m <= zone) return 0.f;
  return std::copysign(std::min(1.f, (m - zone) / (1.f - zone)), value);
}

DrivingInput DeviceDriving::step(const DeviceState& d, const DrivingFeel& feel, float speedKmh, float seconds) {
  DrivingInput in;
  const float stickY = deadZone(d.stickY, feel.stickDeadZone);
  in.throttle = std::max({d.up ? 1.f : 0.f, deadZone(d.throttleTrigger, feel.triggerDeadZone), stickY});
  in.brake = std::max({d.down ? 1.f : 0.f, deadZone(d.brakeTrigger, feel.triggerDeadZone), -stickY});
  in.handbrake = d.handbrake || d.padHandbrake ? 1.f : 0.f;

  // Where the player points the wheels. They come back toward the centre
  // at the return rate (all the way, when the player steers the other
  // way), then go out toward that point at the steer rate.
  const float wanted = larger((d.right ? 1.f : 0.f) - (d.left ? 1.f : 0.f), deadZone(d.stickX, feel.stickDeadZone));
  const float atSpeed = std::clamp(std::fabs(speedKmh) / DrivingFeel::kSlowestAtKmh, 0.f, 1.f);
  // With rateAtSpeed 0.4, 50 km/h gives 1 - 0.6 * 0.5 = 0.7 of both rates.
  const float slow = 1.f + (feel.rateAtSpeed - 1.f) * atSpeed;
  float left = std::max(0.f, seconds);
  const bool sameSide = wanted != 0.f && steer_ != 0.f && (wanted > 0.f) == (steer_ > 0.f);
  if (std::fabs(steer_) > std::fabs(wanted) || (steer_ != 0.f && !sameSide)) {
    const float back = sameSide ? wanted : 0.f;
    const float rate = feel.returnRate * slow;
    const float need = std::fabs(steer_ - back) / rate;
    // Time left after the return is spent steering out: from 0.4 toward -1 in 0.2 s at standstill,
    // the default 4 per second takes 0.1 s to centre, then 2.5 per second reaches -0.25.
    if (need >= left) {
      steer_ += std::copysign(rate * left, back - steer_);
      left = 0.f;
    } else {
      steer_ = back;
      left -= need;
    }
  }
  if (left > 0.f) {
    const float step = feel.steerRate * slow * left;
    steer_ += std::clamp(wanted - steer_, -step, step);
  }
  in.steer = steer_;
  return in;
}

}  // namespace bl
