#pragma once
// The kit's chase camera: follows its vehicle from behind with smoothing,
// pulling in where a wall would come between. The vehicle can be changed at
// run time; the camera then jumps behind the new one. Sits on the object
// that carries the Camera; the kit moves it after the late updates.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace bl {

class VehicleController;
class VehicleKit;

class ChaseCamera : public Component {
 public:
  float distance = 6.f;        // metres behind the car
  float height = 2.2f;         // metres above it
  float lookHeight = 1.f;      // the point looked at, above the car's origin
  float rotationDamping = 3.f; // per second: how fast it swings behind the car
  float heightDamping = 2.f;   // per second
  float wallMargin = 0.3f;     // metres kept from a wall between car and camera

  VehicleController* playerVehicle() const { return target_.get(); }
  void setPlayerVehicle(VehicleController* vehicle);

  // Moves the camera for a frame of `dt` scaled seconds.
  void follow(float dt);

 protected:
  void onEnabled() override;
  void onDisabled() override;

  Ref<VehicleController> target_;

 private:
  VehicleKit* kit_ = nullptr;
  bool placed_ = false;  // false: jump behind the car on the next follow
  float yaw_ = 0.f;      // degrees
  float eyeHeight_ = 0.f;
};

}  // namespace bl
