#pragma once
// The vehicle kit as a whole: the control-scheme setter, the kit's own
// settings (kept in their own file beside the game's, not as game keys), the
// active player vehicle, and the merge of driving input from keyboard,
// gamepad and the on-screen controls.
#include <string>

#include "platform/EngineSystem.h"
#include "platform/Input.h"

namespace bl {

class VehicleController;

enum class ControlScheme { Buttons = 0, Tilt = 1, SteeringWheel = 2, Joystick = 3 };

class VehicleKit : public EngineSystem {
 public:
  // Takes a scheme by number (0..3); stores it at once in the kit's settings
  // and logs it. An unknown number is logged and changes nothing.
  void setControlScheme(int scheme);
  ControlScheme controlScheme() const;

  // The vehicle that player input drives: the last enabled VehicleController
  // with canControl, or the one set here.
  VehicleController* activePlayerVehicle() const;
  void setActivePlayerVehicle(VehicleController* vehicle);

  // The merged driving input of this frame.
  DrivingInput drivingInput() const;
};

}  // namespace bl
