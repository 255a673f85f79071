#pragma once
// A level's intro camera sequence: when the "LevelCamera" body reaches its
// volume, the fifteen intro cameras run for 15 s of game time with the
// driving controls hidden; a skip button shows after 6 s and skipping hands
// the view straight back to the chase camera.
#include <array>

#include "platform/Behaviour.h"

namespace bl {

class playercamerascrips : public Behaviour {
 public:
  static constexpr float kIntroSeconds = 15.f;  // scaled time
  static constexpr float kSkipAfter = 6.f;      // scaled time
  static constexpr int kCameraCount = 15;

  Ref<Object> cameras1, cameras2, cameras3, cameras4, cameras5, cameras6, cameras7, cameras8, cameras9, cameras10,
      cameras11, cameras12, cameras13, cameras14, cameras15;
  Ref<Object> driveCanvas;  // the kit's on-screen driving controls
  Ref<Object> SkipButton;
  Ref<Object> driveCamera;  // the kit's chase camera

  // The fifteen camera fields in order, for loops and registration.
  static const std::array<Ref<Object> playercamerascrips::*, kCameraCount> kCameras;

  std::string validate() const override;
  void onTriggerEnter(Collider& other) override;

  // Ends the sequence at once: chase camera and controls back, intro off.
  void skip();

 private:
  Routine cameradelay();
  Routine skipdelay();
  void setIntroCameras(bool on);
};

}  // namespace bl
