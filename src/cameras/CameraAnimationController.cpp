// The end of a mode-3 level's intro. The scene calls checkCam_State (from an
// animation event or a control); as a safety net the intro also ends by
// itself once its state has stopped playing, or after kIntroTimeout.
#include "cameras/CameraAnimationController.h"

#include "gameplay/Game_Manager.h"
#include "platform/Engine.h"
#include "platform/anim/Animator.h"

namespace bl {

Object* CameraAnimationController::introCamera() {
  auto* gm = Game_Manager::_Instance.get();
  if (!gm || gm->Level_Number < 0 || gm->Level_Number >= static_cast<int>(gm->Levels.size()) ||
      !gm->Levels[gm->Level_Number])
    return nullptr;
  return gm->Levels[gm->Level_Number]->child(0);
}

void CameraAnimationController::checkCam_State() {
  auto* animator = object().getComponent<Animator>();
  if (!animator || animator->normalizedTime() < 1.f) return;
  endIntro();
}

void CameraAnimationController::update() {
  // The safety net watches one showing of the intro at a time: from the
  // moment the level's intro camera is on until this object turns it off.
  Object* intro = introCamera();
  if (!intro || !intro->activeInHierarchy()) {
    seenPlaying_ = false;
    runSeconds_ = 0.f;
    return;
  }
  auto* animator = object().getComponent<Animator>();
  bool playing = animator && animator->isPlaying();
  seenPlaying_ = seenPlaying_ || playing;
  runSeconds_ += engine().time().deltaTime();
  bool played = animator && animator->normalizedTime() >= 1.f;
  if (played || (seenPlaying_ && !playing) || runSeconds_ >= kIntroTimeout) endIntro();
}

void CameraAnimationController::endIntro() {
  auto* gm = Game_Manager::_Instance.get();
  if (!gm) return;
  if (Object* intro = introCamera()) intro->setActive(false);
  gm->driveCamera->setActive(true);
  gm->driveCanvas->setActive(true);
  seenPlaying_ = false;
  runSeconds_ = 0.f;
}

BL_REGISTER_CLASS(CameraAnimationController,
                  [](auto& c) { c.op("checkCam_State", &CameraAnimationController::checkCam_State); });

}  // namespace bl
