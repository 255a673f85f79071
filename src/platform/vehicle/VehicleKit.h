#pragma once
// The vehicle kit as a whole: the control-scheme setter, the kit's own
// settings (kept in their own file beside the game's, not as game keys), the
// active player vehicle, and the merge of driving input from keyboard,
// gamepad and the on-screen controls. Each physics step it hands the merged
// input to the player's vehicle before Bullet steps; after the late updates
// it moves the chase cameras and the engine sounds.
#include <memory>
#include <string>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/Input.h"
#include "platform/Ref.h"
#include "platform/vehicle/DeviceDriving.h"

namespace bl {

class VehicleController;
class ChaseCamera;
class DrivingControls;
class SettingsStore;

enum class ControlScheme { Buttons = 0, Tilt = 1, SteeringWheel = 2, Joystick = 3 };
// How the gameplay chase camera looks at the car: from behind, from high
// above behind it (about 50 degrees down), or straight down.
enum class CameraView { Chase = 0, High = 1, TopDown = 2 };

class VehicleKit : public EngineSystem {
 public:
  VehicleKit();
  ~VehicleKit() override;

  // Takes a scheme by number (0..3); stores it at once in the kit's settings
  // and logs "control scheme set to N (name)". An unknown number is logged
  // and changes nothing.
  void setControlScheme(int scheme);
  ControlScheme controlScheme() const;
  static const char* schemeName(ControlScheme scheme);
  // Key of the scheme in the kit's settings.
  static constexpr const char* kSchemeKey = "controlScheme";
  // The kit's own store: "vehicle-kit.json" in the folder of the game's
  // settings file, in memory when the game's store has no file.
  SettingsStore& settings() const;

  // The chase camera's view, kept in the kit's settings ("cameraView"). The
  // on-screen view button, key C and the gamepad's Y cycle it: chase, high,
  // top-down, chase.
  CameraView cameraView() const;
  void setCameraView(CameraView view);  // stored at once
  void cycleCameraView();
  static const char* viewName(CameraView view);  // "CHASE", "HIGH", "TOP"
  static constexpr const char* kViewKey = "cameraView";
  // Switches of the kit's settings, 1 on and 0 off: the chase view turns
  // to look back along the car's path while it reverses; the top-down view
  // keeps north (+Z) up rather than the car's nose; the parking sensors.
  static constexpr const char* kReverseSwingKey = "cameraReverseSwing";
  static constexpr const char* kTopDownNorthUpKey = "cameraTopDownNorthUp";
  static constexpr const char* kSensorsKey = "parkingSensors";
  bool reverseSwing() const { return flag(kReverseSwingKey, true); }
  bool topDownNorthUp() const { return flag(kTopDownNorthUpKey, false); }
  bool parkingSensors() const { return flag(kSensorsKey, true); }
  void setParkingSensors(bool on) { setFlag(kSensorsKey, on); }
  bool flag(const char* key, bool fallback) const;
  void setFlag(const char* key, bool on);  // stored at once

  // The vehicle that player input drives: the one set here while it is
  // enabled, else the last enabled VehicleController with canControl.
  VehicleController* activePlayerVehicle() const;
  void setActivePlayerVehicle(VehicleController* vehicle);

  // The host's keyboard and gamepad for this frame, `seconds` after the
  // last, as driving input: dead zones and the wheel-like steering of the
  // kit's settings (DrivingFeel), slower at the player's car's speed.
  DrivingInput deviceDriving(const DeviceState& state, float seconds);

  // The merged driving input of this frame: per axis, the larger magnitude
  // of the host's (keyboard, gamepad, script) and the on-screen controls'.
  DrivingInput drivingInput() const { return merged_; }
  // The enabled on-screen controls (the last enabled), or null.
  DrivingControls* drivingControls() const;

  void frameStart() override;
  void fixedStep(float dt) override;
  void afterLateUpdate() override;
  void sceneUnloading(Scene& scene) override;

  // Component plumbing.
  void addVehicle(VehicleController& v);
  void removeVehicle(VehicleController& v);
  void addCamera(ChaseCamera& c);
  void removeCamera(ChaseCamera& c);
  void addControls(DrivingControls& c);
  void removeControls(DrivingControls& c);

 private:
  mutable std::unique_ptr<SettingsStore> settings_;
  std::vector<VehicleController*> vehicles_;  // in the order they were enabled
  std::vector<ChaseCamera*> cameras_;
  std::vector<DrivingControls*> controls_;
  Ref<VehicleController> chosen_;
  DrivingInput merged_;
  DeviceDriving devices_;
};

}  // namespace bl
