// A lift: the player's car on its floor switches on the lift's animator (on
// the trigger's parent object).
#include "level/Lift_Controller.h"

#include "level/ContactTag.h"
#include "platform/anim/Animator.h"

namespace bl {

void Lift_Controller::onTriggerEnter(Collider& other) {
  if (!level::carriesTag(other, "Player")) return;
  Object* lift = object().parent();
  if (auto* animator = lift ? lift->getComponent<Animator>() : nullptr) animator->setEnabled(true);
}

BL_REGISTER_CLASS(Lift_Controller, [](auto&) {});

}  // namespace bl
