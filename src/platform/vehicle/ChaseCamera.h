#pragma once
// The kit's chase camera: follows its vehicle from behind with smoothing,
// pulling in where a wall would come between. The vehicle can be changed at
// run time. Sits on the object that carries the Camera.
#include "platform/Component.h"
#include "platform/Ref.h"

namespace bl {

class VehicleController;

class ChaseCamera : public Component {
 public:
  VehicleController* playerVehicle() const { return target_.get(); }
  void setPlayerVehicle(VehicleController* vehicle);

 protected:
  Ref<VehicleController> target_;
};

}  // namespace bl
