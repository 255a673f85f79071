#pragma once
// The autopilot playing the game's levels through the headless runner, as
// a player would: the level chosen as its level selection chooses it, the
// gameplay scene loaded, the start buttons pressed by name, the car driven
// by the Autopilot along the level's RouteHint until the level is won or
// lost, one report line per level.
#include <iosfwd>
#include <string>
#include <vector>

namespace bl {

class HeadlessRunner;
struct AutoplayMode;

class Autoplay {
 public:
  struct Result {
    std::string mode;
    int level = 0;
    bool won = false;
    std::string outcome;       // "won", "failed" (the game said so), "timeout" (the bot gave up)
    float secondsLeft = -1.f;  // on the level's countdown at the end; -1 for a mode without one
    int coins = 0;             // earned by this level
    int unlocked = -1;         // the mode's unlock count afterwards; -1 for none
    float seconds = 0.f;       // game seconds driven
  };

  // Game seconds the bot drives a level that has no countdown of its own,
  // and beyond a countdown before it gives up.
  static constexpr float kNoLimitSeconds = 240.f;
  static constexpr float kGraceSeconds = 5.f;

  explicit Autoplay(HeadlessRunner& runner) : runner_(runner) {}

  // The modes in play order: "1", "2", "3", "truck".
  static const std::vector<std::string>& modes();
  static bool knownMode(const std::string& name);

  // Plays one level; an unknown mode or level reads as "failed" with why.
  Result play(const std::string& mode, int level, std::string& why);
  // Drives the level of `mode` already running (its start buttons pressed)
  // to its end. `level` is left 0.
  Result finish(const std::string& mode, std::string& why);
  // Every level of each mode in `modes` (all when empty), a line each on
  // `out`, then the totals. Returns 0 only when every level was won.
  int run(const std::vector<std::string>& modes, std::ostream& out);

  // "autoplay: mode 1 level 0 won seconds_left 41.2 coins 82 unlocked 1"
  static std::string line(const Result& r);
  // The number of levels of `mode` in the loaded content (loads its scene).
  int levelCount(const std::string& mode);

 private:
  bool load(const AutoplayMode& mode, int level, std::string& why);
  bool pressWhenShown(const std::string& button, std::string& why);

  HeadlessRunner& runner_;
};

}  // namespace bl
