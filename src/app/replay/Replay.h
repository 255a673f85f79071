#pragma once
// A recorded run of the game: where it started (seed, scene, both stores'
// keys) and, frame by frame, the input it was given (frame duration, window
// size, pointer and touches, driving input, tilt) with the button presses
// and script actions that came between frames; and how it ended, so a
// replay can tell whether it came out the same.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/Input.h"
#include "platform/Math.h"

namespace bl {

// One frame's input as the frame read it.
struct ReplayFrame {
  // Pointer edges as the frame saw them.
  static constexpr uint8_t kHeld = 1, kDown = 2, kUp = 4;

  float seconds = 0.f;  // the frame's real duration
  Vec2 window{1280.f, 720.f};
  Vec2 pointer{0.f};
  uint8_t pointerFlags = 0;
  std::vector<Touch> touches;
  DrivingInput driving;
  float tilt = 0.f;
};
bool operator==(const ReplayFrame& a, const ReplayFrame& b);

// Something that happened between two frames.
struct ReplayEvent {
  enum class Kind {
    Action,  // a control-script line that changes the game (press, load, setkey, move)
    Click,   // a click the host queued for the next frame (a key shortcut), by button path
  };
  Kind kind = Kind::Action;
  std::string text;
};

// Events, then one frame's input run `repeat` times (runs of equal frames
// are common: a held pedal at a steady frame rate).
struct ReplayStep {
  std::vector<ReplayEvent> events;
  ReplayFrame frame;
  uint64_t repeat = 1;
};

// The final state a replay must reproduce.
struct ReplayOutcome {
  std::string scene;
  uint64_t frames = 0;
  std::map<std::string, int32_t> store;
  bool hasVehicle = false;
  Vec3 position{0.f};  // the player's vehicle, world
  Quat rotation{1.f, 0.f, 0.f, 0.f};
};
bool operator==(const ReplayOutcome& a, const ReplayOutcome& b);

struct Replay {
  static constexpr int kVersion = 1;

  uint32_t seed = 0;
  std::string scene;                        // the scene it started in
  std::map<std::string, int32_t> store;     // the game's settings store at the start
  std::map<std::string, int32_t> kitStore;  // the vehicle kit's store at the start
  std::vector<ReplayStep> steps;
  bool hasOutcome = false;
  ReplayOutcome outcome;

  uint64_t frameCount() const;
};

}  // namespace bl
