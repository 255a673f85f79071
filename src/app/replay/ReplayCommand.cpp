/*
 * Records play, plays a recording back, and times a playback. run() picks one mode from the parsed
 * options. Replay and benchmark both go through withReplay(), which loads the file, starts the
 * game on a scratch folder and hands a ReplayPlayer to the mode's own loop; report() then compares
 * the end state with the recorded one, which feeds the exit status. Recording keeps the data
 * folder of the normal options instead, with a ReplayRecorder made before the first scene starts
 * and its result saved after play ends.
 */
#include "app/replay/ReplayCommand.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <random>
#include <sstream>
#include <system_error>

#include <CLI/CLI.hpp>

#include "app/CommandLine.h"
#include "app/FrameStep.h"
#include "app/GameApp.h"
#include "app/HeadlessRunner.h"
#include "app/StartUp.h"
#include "app/replay/FrameStats.h"
#include "app/replay/ReplayFile.h"
#include "app/replay/ReplayPlayer.h"
#include "app/replay/ReplayRecorder.h"
#include "app/replay/ScratchFolder.h"
#include "platform/Engine.h"
#ifdef BAYLINE_HAS_DESKTOP
#include "host/DesktopLoop.h"
#endif

namespace bl {

namespace fs = std::filesystem;

namespace {

std::string number(float v) {
  char buffer[32];
  // Nine significant digits are enough to tell any two floats apart, so poses that differ in the
  // last bit also print differently.
  std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(v));
  return buffer;
}

std::string pose(const ReplayOutcome& o) {
  if (!o.hasVehicle) return "none";
  return number(o.position.x) + " " + number(o.position.y) + " " + number(o.position.z) + " rotation " +
         number(o.rotation.x) + " " + number(o.rotation.y) + " " + number(o.rotation.z) + " " + number(o.rotation.w);
}

// Prints how the run ended and how it differs from the recording; true
// when it does not.
bool report(const Replay& replay, const ReplayPlayer& player, std::ostream& out) {
  ReplayOutcome got = player.outcome();
  for (const auto& f : player.faults()) out << "replay: " << f << '\n';
  out << "replay: " << got.frames << " frames, scene " << got.scene << ", vehicle " << pose(got) << '\n';
  for (const auto& [key, value] : got.store) out << "replay: key " << key << ' ' << value << '\n';
  if (!replay.hasOutcome) {
    out << "replay: the file holds no recorded outcome to compare with\n";
    return true;
  }
  if (got == replay.outcome) {
    out << "replay: the outcome matches the recording\n";
    return true;
  }
  const ReplayOutcome& want = replay.outcome;
  if (got.frames != want.frames) out << "replay: DIFFERS: recorded " << want.frames << " frames\n";
  if (got.scene != want.scene) out << "replay: DIFFERS: recorded scene " << want.scene << '\n';
  if (got.hasVehicle != want.hasVehicle || got.position != want.position || got.rotation != want.rotation)
    out << "replay: DIFFERS: recorded vehicle " << pose(want) << '\n';
  // Two passes are needed: this one finds recorded keys that are missing or hold another value,
  // the next finds keys the recording lacks. With a=1, b=2 recorded and a=1, c=3 reached, the
  // first names b and the second c.
  for (const auto& [key, value] : want.store) {
    auto it = got.store.find(key);
    if (it == got.store.end() || it->second != value)
      out << "replay: DIFFERS: recorded key " << key << ' ' << value << '\n';
  }
  for (const auto& [key, value] : got.store)
    if (!want.store.count(key)) out << "replay: DIFFERS: key " << key << " was not recorded\n";
  return false;
}

// The control-script commands that change the game; the others only ask,
// run frames (recorded as frames) or hold input (recorded with each frame).
bool changesGame(const std::string& command) {
  return command == "press" || command == "load" || command == "setkey" || command == "move";
}

// What a replay and a benchmark share: the file read, a scratch data folder
// (a replay never touches the player's progress), the game started as the
// recording started, and a player ready to feed its frames to `play`.
using ReplayBody = std::function<int(GameApp& app, ReplayPlayer& player, const Replay& replay, bool window)>;
// `option` is only the name put in front of error messages. The result is 1 when the file or the
// scratch folder fails, the status of a failed start, or else what `play` returns.
int withReplay(const CommandLine& cli, const std::string& path, const char* option, const ReplayBody& play) {
  Replay replay;
  std::string error;
  if (!ReplayFile::load(path, replay, error)) {
    std::cerr << option << ": " << error << '\n';
    return 1;
  }
  // Declared before the app so that it is destroyed after it: the folder object outlives the game
  // that uses its path.
  ScratchFolder scratch("replay");
  if (scratch.path().empty()) {
    std::cerr << option << ": no scratch data folder: " << scratch.why() << '\n';
    return 1;
  }
  GameApp::Options options = StartUp::appOptions(cli);
  options.dataDir = scratch.path();
  const bool window = StartUp::windowed(cli);
  GameApp app(options);
  // Must precede the start, so that the scene started below already finds the engine as prepared
  // from the recording.
  ReplayPlayer::prepare(app.engine(), replay);
  if (int status = StartUp::start(app, replay.scene, option); status >= 0) return status;
  HeadlessRunner runner(app, cli.fps);
  ReplayPlayer player(runner, replay);
  return play(app, player, replay, window);
}

}  // namespace

// Looks up options that other code adds, so it must run after them: a name not registered yet
// comes back null and its exclusion is left out. main() adds the common options and --autoplay
// first.
void ReplayCommand::addOptions(CLI::App& app) {
  auto* rec =
      app.add_option("--record", recordPath, "Record every frame's input to FILE while playing (headless or window)");
  auto* rep = app.add_option("--replay", replayPath,
                             "Play the recording FILE back (headless or window) and check it ends as recorded");
  auto* bench =
      app.add_flag("--benchmark", benchmark,
                   "Play the shipped replay of a gameplay level (or --replay FILE) as fast as possible, timing each "
                   "frame; writes --benchmark-csv and prints a summary");
  app.add_option("--benchmark-csv", csvPath, "Where --benchmark writes its frame times")->capture_default_str();
  rec->excludes(rep);
  // The autopilot acts on the game between frames where no recorder sees
  // it: a recording of it would not play back.
  if (CLI::Option* autoplay = app.get_option_no_throw("--autoplay"))
    for (CLI::Option* mine : {rec, rep, bench}) mine->excludes(autoplay);
  // A replay brings its own start scene and input.
  for (const char* name : {"--script", "--scene"})
    if (CLI::Option* other = app.get_option_no_throw(name))
      for (CLI::Option* mine : {rep, bench}) mine->excludes(other);
}

int ReplayCommand::run(const CommandLine& cli) const {
  if (benchmark && !recordPath.empty()) {
    std::cerr << "--benchmark plays a replay: it cannot --record\n";
    return CommandLine::kUsageError;
  }
  // Tested before the replay path, because --benchmark with --replay FILE means timing that file.
  if (benchmark) return runBenchmark(cli);
  if (!recordPath.empty()) return record(cli);
  if (!replayPath.empty()) return replay(cli);
  return -1;
}

std::string ReplayCommand::shippedReplay() {
  std::error_code ec;
  fs::path source = fs::path(BAYLINE_SOURCE_DIR) / "bench" / "replays" / "level.replay";
  // A source tree on this machine wins; otherwise the path is built beside the executable, or
  // under the working directory when the link to it cannot be read. That second path is not tested
  // here, so a missing file shows up as a load error in withReplay().
  if (fs::is_regular_file(source, ec)) return source.string();
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ((ec ? fs::path(".") : self.parent_path()) / "bench" / "replays" / "level.replay").string();
}

int ReplayCommand::recordScript(HeadlessRunner& runner, ReplayRecorder& recorder, std::istream& in, std::ostream& out) {
  ControlScript script(runner);
  std::string line;
  std::vector<std::string> words;
  std::string error;
  // Both quit tests come before getline, so no further line is taken from the input once the
  // script or the game has asked to stop.
  while (!script.quitRequested() && !runner.quitRequested() && std::getline(in, line)) {
    std::string answer = script.execute(line);
    // Noted only after it ran, and only when the answer is no error. Of a press that works, a
    // command that only asks and a load that fails, just the press is recorded.
    if (ControlScript::tokenize(line, words, error) && !words.empty() && changesGame(words.front()) &&
        answer.rfind("error:", 0) != 0)
      recorder.noteAction(line);
    // Flushed for each answer, so a program driving the game through a pipe can read it before
    // sending its next line.
    if (!answer.empty()) out << answer << '\n' << std::flush;
  }
  runner.app().shutdown();
  return 0;
}

int ReplayCommand::record(const CommandLine& cli) const {
  std::istringstream file;
  if (int status = StartUp::openScript(cli, file); status >= 0) return status;
  GameApp::Options options = StartUp::appOptions(cli);
  const bool window = StartUp::windowed(cli);
  options.logEcho = !window;
  options.exclusiveDataFolder = window;
  GameApp app(options);
  // Without a given seed a fresh one is drawn here, since the recording must name the seed that
  // was really used. srand and the recorder get the same value, both before the scene starts.
  const uint32_t seed = cli.seedGiven ? cli.seed : std::random_device{}();
  std::srand(seed);
  ReplayRecorder recorder(app.engine(), seed);
  if (int status = StartUp::start(app, cli.scene, "--scene"); status >= 0) return status;
  // Asked of the engine rather than taken from --scene, so the file names the scene that is
  // active; the parser refuses an empty name.
  recorder.setStartScene(app.engine().activeSceneName());
  int status = 0;
#ifdef BAYLINE_HAS_DESKTOP
  if (window) {
    status = StartUp::runWindow(app, StartUp::desktopOptions(cli, app));
    app.shutdown();
  }
#endif
  if (!window) {
    HeadlessRunner runner(app, cli.fps);
    if (cli.script.empty()) status = runner.run(cli.frames);
    else status = recordScript(runner, recorder, cli.script == "-" ? std::cin : file, std::cout);
  }
  Replay replay = recorder.finish();
  std::string error;
  if (!ReplayFile::save(recordPath, replay, error)) {
    std::cerr << "--record: " << error << '\n';
    // A recording that cannot be saved fails the command even when the game itself ended well.
    return 1;
  }
  std::cerr << "recorded " << replay.frameCount() << " frames to " << recordPath << '\n';
  return status;
}

int ReplayCommand::replay(const CommandLine& cli) const {
  return withReplay(
      cli, replayPath, "--replay", [&](GameApp& app, ReplayPlayer& player, const Replay& replay, bool window) {
#ifdef BAYLINE_HAS_DESKTOP
        if (window) {
          host::DesktopOptions desktop = StartUp::desktopOptions(cli, app);
          // The recorded count has 64 bits and the option is an int, so a longer run is capped
          // instead of turning into a wrong or negative number.
          desktop.frames = static_cast<int>(std::min<uint64_t>(replay.frameCount(), std::numeric_limits<int>::max()));
          if (int status = StartUp::runWindow(app, desktop); status != 0) return status;
          player.finish();
        }
#endif
        if (!window) player.playToEnd();
        return report(replay, player, std::cout) ? 0 : 1;
      });
}

int ReplayCommand::runBenchmark(const CommandLine& cli) const {
  const std::string path = replayPath.empty() ? shippedReplay() : replayPath;
  return withReplay(cli, path, "--benchmark",
                    [&](GameApp& app, ReplayPlayer& player, const Replay& replay, bool window) {
                      Engine& engine = app.engine();
                      FrameStats stats;
                      using Clock = std::chrono::steady_clock;
                      auto ms = [](Clock::time_point a, Clock::time_point b) {
                        return std::chrono::duration<double, std::milli>(b - a).count();
                      };
#ifdef BAYLINE_HAS_DESKTOP
                      if (window) {
                        host::DesktopOptions desktop = StartUp::desktopOptions(cli, app);
                        desktop.vsync = false;  // as fast as the machine draws
                        desktop.fpsCap = 0;
                        FrameStep step(engine);
                        host::DesktopLoop loop(engine, desktop, step.forHost());
                        std::string error;
                        if (!loop.open(error)) {
                          std::cerr << "--benchmark: " << error << '\n';
                          return 1;
                        }
                        // A backgrounded window runs no frame; give up rather than spin.
                        int idle = 0;
                        // Progress is read from the player's count: a pass in which it does not
                        // move is not timed, and 1000 such passes in a row end the loop. A played
                        // frame sets the idle count back to 0.
                        while (!player.framesDone() && idle < 1000) {
                          uint64_t before = player.framesPlayed();
                          auto t0 = Clock::now();
                          if (!loop.frame(1.f / 60.f)) break;
                          // Presenting lies inside the timed span, so the figure covers handing
                          // the picture over as well as running the frame.
                          loop.present();
                          auto t1 = Clock::now();
                          if (player.framesPlayed() == before) {
                            ++idle;
                            continue;
                          }
                          idle = 0;
                          stats.add(ms(t0, t1), loop.renderer().lastDrawCalls(), loop.renderer().lastVertices());
                        }
                        player.finish();
                        loop.close();
                      }
#endif
                      if (!window) {
                        while (!player.framesDone() && !engine.system().quitRequested()) {
                          auto t0 = Clock::now();
                          engine.runFrame(0.f);
                          // No renderer counts here, so the default -1 is stored for draw calls
                          // and vertices.
                          stats.add(ms(t0, Clock::now()));
                        }
                        player.finish();
                      }
                      std::ofstream csv(csvPath);
                      if (csv) stats.writeCsv(csv);
                      // Tested again after writing, since an error on the way also marks the
                      // stream as failed; the summary is still printed, but the status becomes 1.
                      if (!csv) std::cerr << "--benchmark: cannot write " << csvPath << '\n';
                      std::cout << "benchmark: " << path << (window ? " in a window" : " headless")
                                << ", frame times in " << csvPath << '\n';
                      FrameStats::writeSummary(std::cout, stats.summary());
                      bool same = report(replay, player, std::cout);
                      return same && csv ? 0 : 1;
                    });
}

}  // namespace bl
