// Animators move with scaled time: a frozen game freezes its animations.
#include "platform/anim/AnimationSystem.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/anim/Animator.h"

namespace bl {

BL_REGISTER_SYSTEM(AnimationSystem, SystemOrder::Animation);

void AnimationSystem::added(Animator& a) { animators_.push_back(&a); }

void AnimationSystem::removed(Animator& a) {
  animators_.erase(std::remove(animators_.begin(), animators_.end(), &a), animators_.end());
}

void AnimationSystem::afterUpdate() {
  float dt = engine().time().deltaTime();
  running_.assign(animators_.begin(), animators_.end());
  for (Animator* a : running_) {
    // An event of an earlier animator may have switched this one off, or
    // destroyed it (its memory stays until the frame ends).
    if (!a->alive() || !a->isActiveAndEnabled()) continue;
    a->advance(dt);
  }
}

}  // namespace bl
