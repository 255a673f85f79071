#pragma once
// Runs the game without a window: null audio output, the clock advanced by
// the runner at a fixed frame rate as fast as the machine allows, driven by
// a control script (see ControlScript) or simply run for a number of frames.
#include <cstdint>
#include <iosfwd>

#include "platform/Input.h"

namespace bl {

class GameApp;
class Engine;

class HeadlessRunner {
 public:
  // `fps`: game frames per second of game time (1..1000).
  HeadlessRunner(GameApp& app, int fps);

  GameApp& app() { return app_; }
  Engine& engine();
  int fps() const { return fps_; }

  // Runs `count` frames of 1/fps seconds each with the held driving input;
  // stops early once the game asks to quit. Returns the frames run.
  int64_t runFrames(int64_t count);
  void holdDriving(const DrivingInput& input) { driving_ = input; }
  const DrivingInput& heldDriving() const { return driving_; }
  bool quitRequested();

  // Reads commands from `in` until its end, `quit` or the game quitting,
  // answering each on one line of `out`; persists the store. Returns the
  // exit status (0).
  int runScript(std::istream& in, std::ostream& out);
  // Without a script: `frames` frames, or until the game quits when 0.
  int run(int64_t frames);

 private:
  GameApp& app_;
  int fps_;
  DrivingInput driving_;
};

}  // namespace bl
