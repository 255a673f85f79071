#pragma once
// The audio model: every source's state, the global pause, and an output
// that makes it heard (null in tests and headless runs; SDL2_mixer on the
// desktop).
#include "platform/EngineSystem.h"

namespace bl {

class AudioSystem : public EngineSystem {
 public:
  // The global audio pause: pauses and resumes every source.
  void setPaused(bool paused);
  bool paused() const { return paused_; }

 protected:
  bool paused_ = false;
};

}  // namespace bl
