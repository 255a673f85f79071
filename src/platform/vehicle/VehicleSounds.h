#pragma once
// A car's sounds beside its engine: the tyres squeal while they slide, a
// knock sounds as heavy as it was, and a reverse beeper (trucks) sounds
// while reverse is selected. Sits on the car, beside its
// VehicleController; each source is optional. The car is silenced as a
// whole by switching off its "All Audio Sources": these go quiet with it,
// wherever their sources sit.
#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace bl {

class AudioSource;
class Rigidbody;
class VehicleController;

class VehicleSounds : public Behaviour {
 public:
  Ref<AudioSource> squeal;         // looping
  Ref<AudioSource> crash;          // played once per knock
  Ref<AudioSource> reverseBeeper;  // looping
  float squealFrom = 0.3f;         // slide (0..1) where the squeal starts
  // A knock's weight is the change of the car's velocity it makes.
  float crashFrom = 1.f;  // m/s of knock below which none is heard
  float crashFull = 8.f;  // m/s of knock heard at full volume
  float squealVolume = 0.7f;
  float crashVolume = 1.f;

  void fixedUpdate() override;
  void update() override;
  void onCollisionEnter(const Collision& collision) override;

 protected:
  void onDisabled() override;

 private:
  bool silenced() const;
  void quiet();

  float sinceCrash_ = 1.f;
  Vec3 before_{0.f};  // the car's velocity before this physics step
  Ref<VehicleController> car_;
  Ref<Rigidbody> body_;
};

}  // namespace bl
