#pragma once
// A drivable car on the physics engine's raycast vehicle: chassis body (a
// Rigidbody on the same object), four wheels with suspension and grip, an
// engine torque curve, brakes, handbrake, speed-dependent steering, and a
// gearbox. Gear numbers: -1 reverse, 0 the first forward gear, 1.. the
// higher ones; neutral is a separate state. The vehicle's sounds live under
// its child "All Audio Sources".
#include "platform/Component.h"
#include "platform/Input.h"
#include "platform/Math.h"

namespace bl {

class VehicleController : public Component {
 public:
  // Maximum engine sound volume 0..1 (0 silences the engine).
  float maxEngineVolume() const { return maxEngineVolume_; }
  void setMaxEngineVolume(float volume) { maxEngineVolume_ = volume; }

  // Starts the timed gear change to `gear` (-1 reverse, 0 first, ...).
  void changeGear(int gear);
  bool semiAutomatic() const { return semiAutomatic_; }
  void setSemiAutomatic(bool on) { semiAutomatic_ = on; }
  int gear() const { return gear_; }
  bool inNeutral() const { return neutral_; }
  bool changingGear() const;

  float speedKmh() const;  // signed: negative while rolling backwards
  float engineRpm() const;

  // Whether player input drives it (the kit's active player vehicle).
  bool canControl = true;

 protected:
  float maxEngineVolume_ = 1.f;
  bool semiAutomatic_ = false;
  int gear_ = 0;
  bool neutral_ = false;
};

}  // namespace bl
