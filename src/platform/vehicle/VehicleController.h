#pragma once
// A drivable car on the physics engine's raycast vehicle: chassis body (a
// Rigidbody on the same object), four wheels with suspension and grip, an
// engine torque curve, brakes, handbrake, speed-dependent steering, and a
// gearbox. Gear numbers: -1 reverse, 0 the first forward gear, 1.. the
// higher ones; neutral is a separate state. The vehicle's sounds live under
// its child "All Audio Sources".
//
// Pedals: with the automatic box, holding the brake at a standstill engages
// reverse, and the brake pedal then drives backwards while the throttle
// brakes; throttle at a standstill goes forward again. With the
// semi-automatic flag the gear chosen by changeGear() sets the direction and
// the throttle always drives.
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Input.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/vehicle/Gearbox.h"

class btRaycastVehicle;
class btRigidBody;

namespace bl {

class AudioSource;
class Collider;
class Object;
class PhysicsWorld;
class Rigidbody;
class VehicleRaycaster;
class VehicleKit;

class VehicleController : public Component {
 public:
  VehicleController();
  ~VehicleController() override;

  // Wheels, in the chassis object's local units: front-left, front-right,
  // rear-left, rear-right; the first two steer.
  std::vector<Vec3> wheelPositions{{-0.8f, 0.f, 1.3f}, {0.8f, 0.f, 1.3f}, {-0.8f, 0.f, -1.3f}, {0.8f, 0.f, -1.3f}};
  std::vector<Ref<Object>> wheelModels;  // optional visuals, same order
  float wheelRadius = 0.35f;             // metres
  float suspensionRestLength = 0.35f;    // metres
  float suspensionTravel = 0.25f;        // metres either way
  float suspensionStiffness = 30.f;      // per kilogram of car
  float suspensionDamping = 2.3f;
  float suspensionCompression = 4.4f;
  float wheelGrip = 2.f;       // friction slip of the tyres
  float rollInfluence = 0.1f;  // 0 keeps the car flat in turns
  // 0 rear-wheel drive, 1 front, 2 all four.
  int32_t driveWheels = 0;

  float engineTorque = 320.f;  // newton metres at the curve's peak
  // (rpm, share of engineTorque) points, rising rpm.
  std::vector<Vec2> torqueCurve{{1000.f, 0.65f}, {3000.f, 0.9f}, {4500.f, 1.f}, {6000.f, 0.85f}, {7000.f, 0.7f}};
  float idleRpm = 900.f;
  float maxRpm = 6800.f;
  std::vector<float> gearRatios{3.6f, 2.2f, 1.5f, 1.15f, 0.92f};
  float reverseRatio = 3.4f;
  float finalDrive = 3.7f;
  float shiftUpRpm = 5800.f;
  float shiftDownRpm = 2400.f;
  float gearChangeTime = 0.25f;  // seconds between gears

  float topSpeed = 160.f;          // km/h forward
  float reverseTopSpeed = 30.f;    // km/h backwards
  float brakeForce = 9000.f;       // newtons at full brake, all wheels
  float handbrakeForce = 6000.f;   // newtons, rear wheels
  float rollingResistance = 0.8f;  // m/s² of slowing when coasting

  float maxSteerAngle = 35.f;        // degrees at a standstill
  float highSpeedSteerAngle = 10.f;  // degrees at highSteerSpeed and above
  float highSteerSpeed = 120.f;      // km/h
  float steerSpeed = 160.f;          // degrees per second the wheels turn

  float minEnginePitch = 0.8f;
  float maxEnginePitch = 2.f;
  Ref<AudioSource> engineSound;  // else the first source under "All Audio Sources"

  // Maximum engine sound volume 0..1 (0 silences the engine).
  float maxEngineVolume() const { return maxEngineVolume_; }
  void setMaxEngineVolume(float volume) { maxEngineVolume_ = volume < 0.f ? 0.f : volume > 1.f ? 1.f : volume; }

  // Starts the timed gear change to `gear` (-1 reverse, 0 first, ...); an
  // unknown gear is logged and ignored.
  void changeGear(int gear);
  bool semiAutomatic() const { return semiAutomatic_; }
  void setSemiAutomatic(bool on) { semiAutomatic_ = on; }
  int gear() const { return gearbox_.gear(); }
  bool inNeutral() const { return gearbox_.inNeutral(); }
  bool changingGear() const { return gearbox_.changing(); }

  float speedKmh() const;  // signed: negative while rolling backwards
  float engineRpm() const { return rpm_; }
  float steerAngle() const { return steerDegrees_; }  // degrees, + right
  int wheelsOnGround() const;
  // A pedal is slowing the car this step (the brake lights).
  bool braking() const { return braking_; }
  // How much the tyres slide, 0 (all grip) .. 1 (no grip), over the wheels
  // on the ground, after the last physics step.
  float slip() const;
  // Reverse is selected or being selected (the reverse lights and beeper).
  bool reversing() const { return gearbox_.targetGear() < 0; }
  // The box round the car's solid colliders in its own frame: its centre
  // and half extents in metres. False when it has none.
  bool chassisBounds(Vec3& centre, Vec3& halfExtents) const;
  // The car's own Rigidbody (null without one).
  Rigidbody* body() const;

  // Whether player input drives it (the kit's active player vehicle).
  bool canControl = true;

  std::string validate() const override;

  // Kit hooks: before each physics step with this step's input; once per
  // frame after the late updates (engine sound, wheel models).
  void physicsStep(const DrivingInput& input, float dt);
  void frameUpdate();

 protected:
  void onEnabled() override;
  void onDisabled() override;

  float maxEngineVolume_ = 1.f;
  bool semiAutomatic_ = false;

 private:
  bool ensureVehicle();
  void dropVehicle();
  float torqueShare(float rpm) const;
  AudioSource* findEngineSound();
  void applyGearboxSettings();

  Gearbox gearbox_;
  VehicleKit* kit_ = nullptr;
  std::unique_ptr<VehicleRaycaster> raycaster_;
  std::unique_ptr<btRaycastVehicle> vehicle_;
  btRigidBody* chassis_ = nullptr;
  Ref<PhysicsWorld> physics_;  // the world holding vehicle_ as an action
  mutable Ref<Rigidbody> body_;
  // The colliders chassisBounds measures, found again only when the scene
  // tree changed (the engine's tree version), so the sensors and the camera
  // asking every frame do not walk the car's objects each time.
  enum class Solid { Box, Sphere, Capsule, Cylinder };
  struct BoundsPart {
    const Object* object;
    const Collider* collider;
    Solid solid;
  };
  mutable std::vector<BoundsPart> boundsParts_;
  mutable uint64_t boundsTree_ = 0;
  mutable const Rigidbody* boundsBody_ = nullptr;
  float rpm_ = 0.f;
  float steerDegrees_ = 0.f;
  float drivePedal_ = 0.f;  // 0..1 of the last step, for the engine sound
  float standingSeconds_ = 0.f;
  bool braking_ = false;
};

}  // namespace bl
