#pragma once
// The kit's gameplay camera: follows its vehicle in the view the player
// chose (chase, high, top-down; the kit's settings keep the choice), with
// smoothing. It never enters the car or any collider: where its way out
// from the car is blocked it rises and looks down over the car, keeping at
// least the car's half-diagonal plus a margin from the car's centre. The
// vehicle can be changed at run time; the camera then jumps to the new
// one. Given no vehicle, it follows the kit's player vehicle (the one the
// player's input drives). Sits on the object that carries the Camera; the
// kit moves it after the late updates.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace bl {

class VehicleController;
class VehicleKit;
class Rigidbody;
enum class CameraView;

class ChaseCamera : public Component {
 public:
  // Chase view.
  float distance = 7.5f;   // metres behind the car's origin
  float height = 4.3f;     // metres above it
  float lookHeight = 1.f;  // the point looked at, above the car's origin
  float lookAhead = 4.f;   // metres ahead of the car the chase view looks at
  // High view: the eye looks down at the car at highPitch degrees from
  // highDistance metres.
  float highDistance = 13.f;
  float highPitch = 50.f;
  // Top-down view: straight down from this many metres above the car.
  float topHeight = 17.f;
  float rotationDamping = 3.f;  // per second: how fast it swings behind the car
  float heightDamping = 2.f;    // per second
  float wallMargin = 0.3f;      // metres the eye keeps from any surface
  float carMargin = 0.5f;       // metres beyond the car's half-diagonal the eye keeps from its centre

  // The vehicle followed: the one given, else the kit's player vehicle.
  VehicleController* playerVehicle() const;
  // The one given (null: none, or it is gone).
  VehicleController* givenVehicle() const { return target_.get(); }
  void setPlayerVehicle(VehicleController* vehicle);

  // Moves the camera for a frame of `dt` scaled seconds.
  void follow(float dt);

  // Whether the chase view is turned to look back along a reversing car.
  bool swungBack() const { return swung_; }

 protected:
  void onEnabled() override;
  void onDisabled() override;

  Ref<VehicleController> target_;

 private:
  struct Pose {
    Vec3 eye{0.f};
    Vec3 look{0.f};
    Vec3 up{0.f, 1.f, 0.f};
  };
  Pose wanted(CameraView view, const Vec3& carPos, const Vec3& centre) const;
  // How far a ball of wallMargin travels from `from` along `dir` (unit)
  // before it touches anything but `own`, up to `length`; `normal` is the
  // touched surface's.
  float clearance(const Vec3& from, const Vec3& dir, float length, const Rigidbody* own, Vec3& normal) const;
  void measureCar(VehicleController& vehicle);
  void updateSwing(float speedKmh, float dt);

  VehicleKit* kit_ = nullptr;
  bool placed_ = false;  // false: jump to the car on the next follow
  float yaw_ = 0.f;      // degrees
  float baseY_ = 0.f;    // the car's height, smoothed
  float lift_ = 0.f;     // degrees the eye is raised (or, under a roof, lowered) from the view's own angle
  float reach_ = 0.f;    // metres from the car's centre to the eye
  bool swung_ = false;
  float reversingSeconds_ = 0.f;
  int view_ = 0;
  int fromView_ = 0;
  float blend_ = 1.f;  // 0..1 of the way from the last view to this one
  Ref<VehicleController> measured_;
  Ref<VehicleController> followed_;  // last frame's car: another one is jumped to
  Vec3 carCentre_{0.f, 0.8f, 0.f};   // in the car's own frame
  float carRadius_ = 2.5f;           // half-diagonal of the car's box
};

}  // namespace bl
