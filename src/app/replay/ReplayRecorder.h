#pragma once
// Records a run of the game as a Replay: made before the first scene loads
// (it takes the stores as they are then), it sits in the engine's frame
// hook and notes every frame's input, whichever host runs the frames (the
// headless runner, the desktop window). Script actions between frames are
// handed to it by whoever carries them out (see ReplayScriptRunner).
#include <cstdint>
#include <string>

#include "app/replay/Replay.h"

namespace bl {

class Engine;

class ReplayRecorder {
 public:
  ReplayRecorder(Engine& engine, uint32_t seed);
  ~ReplayRecorder();
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  // The scene the run started in, once the game has loaded it.
  void setStartScene(const std::string& scene) { replay_.scene = scene; }
  // A control-script line that changed the game between frames.
  void noteAction(const std::string& line);
  uint64_t frames() const { return frames_; }

  // Stops recording and returns the replay with its outcome.
  Replay finish();

  // How a run stands now: scene, frames run, the store, the player's car.
  static ReplayOutcome outcomeOf(Engine& engine, uint64_t frames);

 private:
  float onFrame(float seconds);

  Engine& engine_;
  Replay replay_;
  std::vector<ReplayEvent> pending_;
  uint64_t frames_ = 0;
  bool recording_ = true;
};

}  // namespace bl
