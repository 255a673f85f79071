#pragma once
// The on-screen view button of the gameplay HUD: a press moves the chase
// camera on to its next view, as key C and the gamepad's Y do, and its
// label names the view in use however it was chosen.
#include "platform/Behaviour.h"
#include "platform/Ref.h"

namespace bl {

class Text;

class CameraViewButton : public Behaviour {
 public:
  Ref<Text> label;  // shows "CHASE", "HIGH" or "TOP"

  // Bound to the button.
  void cycleView();

  void start() override { showView(); }
  void update() override { showView(); }

 private:
  void showView();
  int shown_ = -1;
};

}  // namespace bl
