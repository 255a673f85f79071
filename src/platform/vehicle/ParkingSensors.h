#pragma once
// Parking sensors on the player's car. While it creeps (or stands in
// reverse), rays from the corners and across the bumper it is heading
// with (the rear one in reverse, else the front one) find the nearest
// obstacle within `range`; a beep repeats faster as it comes nearer, a
// steady tone sounds under `steadyBelow`, and a strip on screen shows the
// distance. Triggers and the car itself are not seen. The kit's
// "parkingSensors" setting switches them; they only inform the player and
// change nothing of the car or the game. One per gameplay scene.
#include <limits>

#include "platform/Behaviour.h"
#include "platform/Ref.h"

namespace bl {

class AudioSource;
class Image;
class Object;
class Text;
class VehicleController;

class ParkingSensors : public Behaviour {
 public:
  float range = 2.f;          // metres
  float steadyBelow = 0.3f;   // metres: the beeps become one tone
  float maxSpeed = 10.f;      // km/h: faster than this the sensors are quiet
  float slowestBeep = 0.8f;   // seconds between beeps at the edge of range
  float fastestBeep = 0.12f;  // seconds between beeps just outside steadyBelow
  Ref<Object> strip;          // shown while an obstacle is in range
  Ref<Image> fill;            // its bar: empty at `range`, full at contact
  Ref<Text> label;            // "REAR 1.2 m"
  Ref<AudioSource> beep;      // one short beep
  Ref<AudioSource> tone;      // the steady tone, looping

  void update() override;

  // This frame: whether the sensors listen, which way, and the nearest
  // obstacle they found (infinity when none is in range).
  bool sensing() const { return sensing_; }
  bool rear() const { return rear_; }
  float nearest() const { return nearest_; }

 protected:
  void onDisabled() override;

 private:
  float measure(VehicleController& car, bool rear) const;
  void quiet();
  void show(float metres);

  bool sensing_ = false;
  bool rear_ = false;
  float nearest_ = std::numeric_limits<float>::infinity();
  float sinceBeep_ = 0.f;
  int shownTenths_ = -1;
};

}  // namespace bl
