// A level's intro camera sequence: 15 s of intro cameras (game time, so a
// pause stretches it), skippable once the skip button shows after 6 s.
#include "cameras/playercamerascrips.h"

#include <string>

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace bl {

const std::array<Ref<Object> playercamerascrips::*, playercamerascrips::kCameraCount> playercamerascrips::kCameras{
    &playercamerascrips::cameras1,  &playercamerascrips::cameras2,  &playercamerascrips::cameras3,
    &playercamerascrips::cameras4,  &playercamerascrips::cameras5,  &playercamerascrips::cameras6,
    &playercamerascrips::cameras7,  &playercamerascrips::cameras8,  &playercamerascrips::cameras9,
    &playercamerascrips::cameras10, &playercamerascrips::cameras11, &playercamerascrips::cameras12,
    &playercamerascrips::cameras13, &playercamerascrips::cameras14, &playercamerascrips::cameras15};

std::string playercamerascrips::validate() const {
  for (int i = 0; i < kCameraCount; ++i)
    if (!(this->*kCameras[i])) return "cameras" + std::to_string(i + 1) + " is not set";
  return {};
}

void playercamerascrips::onTriggerEnter(Collider& other) {
  Rigidbody* body = other.attachedRigidbody();
  bool levelCamera = other.object().tag() == "LevelCamera" || (body && body->object().tag() == "LevelCamera");
  if (levelCamera) startRoutine(cameradelay());
}

Routine playercamerascrips::cameradelay() {
  if (driveCanvas) driveCanvas->setActive(false);
  startRoutine(skipdelay());
  setIntroCameras(true);
  co_await WaitSeconds{kIntroSeconds};
  if (driveCanvas) driveCanvas->setActive(true);
  if (SkipButton) SkipButton->setActive(false);
  setIntroCameras(false);
}

Routine playercamerascrips::skipdelay() {
  co_await WaitSeconds{kSkipAfter};
  if (SkipButton) SkipButton->setActive(true);
}

void playercamerascrips::skip() {
  // Every run still waiting ends here, so a second run cannot bring the skip
  // button or the intro back after the player has skipped.
  stopAllRoutines();
  if (driveCamera) driveCamera->setActive(true);
  if (driveCanvas) driveCanvas->setActive(true);
  if (SkipButton) SkipButton->setActive(false);
  setIntroCameras(false);
}

void playercamerascrips::setIntroCameras(bool on) {
  for (auto camera : kCameras)
    if (this->*camera) (this->*camera)->setActive(on);
}

BL_REGISTER_CLASS(playercamerascrips, [](auto& c) {
  for (int i = 0; i < playercamerascrips::kCameraCount; ++i)
    c.field("cameras" + std::to_string(i + 1), playercamerascrips::kCameras[i]);
  c.field("driveCanvas", &playercamerascrips::driveCanvas);
  c.field("SkipButton", &playercamerascrips::SkipButton).required();
  c.field("driveCamera", &playercamerascrips::driveCamera);
  c.op("skip", &playercamerascrips::skip);
});

}  // namespace bl
