#pragma once
// Advances every active, enabled animator by the frame's scaled time, after
// the behaviours' update (so a parameter set in update counts this frame).
#include <vector>

#include "platform/EngineSystem.h"

namespace bl {

class Animator;

class AnimationSystem : public EngineSystem {
 public:
  void afterUpdate() override;

  void added(Animator& a);
  void removed(Animator& a);
  const std::vector<Animator*>& animators() const { return animators_; }

 private:
  std::vector<Animator*> animators_;
  std::vector<Animator*> running_;  // this frame's list: events may switch animators on and off
};

}  // namespace bl
