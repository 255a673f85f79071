#pragma once
// The game binary's recording, replay and benchmark modes:
//   --record FILE   play as usual (headless or in the window) and write every
//                   frame's input to FILE
//   --replay FILE   play FILE back and check it ends as it was recorded
//   --benchmark     play the shipped replay of a gameplay level (or the one
//                   --replay names) as fast as possible, timing each frame;
//                   writes a CSV of frame times and prints a summary
// Replays and benchmarks run on a scratch data folder, so the player's
// saved progress is neither read nor touched.
#include <string>

namespace CLI {
class App;
}

namespace bl {

class CommandLine;
class GameApp;
class HeadlessRunner;
class ReplayRecorder;
struct Replay;

class ReplayCommand {
 public:
  std::string recordPath;
  std::string replayPath;
  bool benchmark = false;
  std::string csvPath = "benchmark-frames.csv";

  void addOptions(CLI::App& app);
  // Runs the chosen mode: its exit status, or -1 when none was chosen.
  int run(const CommandLine& cli) const;

  // The replay --benchmark plays when --replay names none.
  static std::string shippedReplay();

  // Runs a control script headless like the plain runner, handing every
  // line that changes the game to `recorder`. Returns the exit status.
  static int recordScript(HeadlessRunner& runner, ReplayRecorder& recorder, std::istream& in, std::ostream& out);

 private:
  int record(const CommandLine& cli) const;
  int replay(const CommandLine& cli) const;
  int runBenchmark(const CommandLine& cli) const;
};

}  // namespace bl
