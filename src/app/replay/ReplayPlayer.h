#pragma once
// Plays a Replay back: before the first scene loads, prepare() puts the
// recorded stores and seed in place; then the player sits in the engine's
// frame hook and hands every frame its recorded duration and input, after
// the recorded actions and clicks of the moment before it. Live input from
// the host is overwritten, so a replay runs the same in a window as
// headless; on the same build it ends in the recorded outcome to the bit.
#include <cstdint>
#include <string>
#include <vector>

#include "app/ControlScript.h"
#include "app/replay/Replay.h"

namespace bl {

class Engine;
class HeadlessRunner;

class ReplayPlayer {
 public:
  // Writes the recorded start keys into the game's and the kit's stores
  // and seeds the random numbers. The stores should be fresh ones (a
  // scratch data folder): keys the recording did not have stay otherwise.
  static void prepare(Engine& engine, const Replay& replay);

  ReplayPlayer(HeadlessRunner& runner, const Replay& replay);
  ~ReplayPlayer();
  ReplayPlayer(const ReplayPlayer&) = delete;
  ReplayPlayer& operator=(const ReplayPlayer&) = delete;

  // Every recorded frame has run.
  bool framesDone() const { return step_ >= stepsWithFrames_; }
  uint64_t framesPlayed() const { return played_; }
  // Headless: runs the frames left (stopping early if the game quits),
  // then the actions recorded after the last frame. Returns frames run.
  uint64_t playToEnd();
  // The actions recorded after the last frame; playToEnd() runs them, a
  // windowed host calls this once its loop is over.
  void finish();

  // Actions or clicks that found nothing to act on: the run has left the
  // recording's path (a different build or content).
  const std::vector<std::string>& faults() const { return faults_; }
  ReplayOutcome outcome() const;

 private:
  float onFrame(float seconds);
  void runEvents(const ReplayStep& step);
  void apply(const ReplayFrame& frame);

  HeadlessRunner& runner_;
  const Replay& replay_;
  ControlScript script_;
  size_t stepsWithFrames_ = 0;
  size_t step_ = 0;
  uint64_t repeatDone_ = 0;  // frames of steps_[step_] already played
  uint64_t played_ = 0;
  bool hadTouches_ = false;
  bool finished_ = false;
  std::vector<std::string> faults_;
};

}  // namespace bl
