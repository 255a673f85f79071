#pragma once
// The end of a mode-3 level's intro: once the intro animation on this object
// has played, the level's intro camera goes off and the chase camera and
// driving controls come back.
#include "platform/Behaviour.h"

namespace bl {

class CameraAnimationController : public Behaviour {
 public:
  // Game seconds after which the intro ends whatever its animation does, so
  // a clip that never reports its end cannot leave the player without
  // camera and controls.
  static constexpr float kIntroTimeout = 30.f;

  // Ends the intro if the animation has played through (normalized time 1).
  void checkCam_State();

  void update() override;

 private:
  static Object* introCamera();  // the current level's, or null
  void endIntro();

  // The current showing of the intro: its animation was seen playing, and
  // the game seconds it has been on.
  bool seenPlaying_ = false;
  float runSeconds_ = 0.f;
};

}  // namespace bl
