// The game binary: the desktop game in a window, the headless runner with
// its control script, and the content check, chosen by the command line.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/HeadlessRunner.h"
#include "app/bot/Autoplay.h"
#include "app/replay/ReplayCommand.h"
#include "content/ContentChecker.h"
#include "content/ContentFiles.h"
#ifdef BAYLINE_HAS_DESKTOP
#include "host/Desktop.h"
#endif

namespace {

int checkContent(const bl::CommandLine& cli) {
  bl::ContentFiles files(bl::GameApp::resolveContentDir(cli.contentDir));
  auto report = bl::ContentChecker::check(files);
  for (const auto& w : report.warnings) std::cout << "warning: " << w << '\n';
  for (const auto& e : report.errors) std::cout << e << '\n';
  std::cout << "content check: " << report.filesChecked << " files in " << files.root() << ", " << report.badFiles
            << " bad\n";
  return report.badFiles == 0 ? 0 : 1;
}

// Starts the game; an exit status when it cannot: a --scene that has no
// file is a usage error, a scene that does not build is bad content.
int start(bl::GameApp& app, const bl::CommandLine& cli) {
  if (!cli.scene.empty() && !app.loader().contains(cli.scene)) {
    std::cerr << "--scene: no scene file content/scenes/" << cli.scene << ".json\n";
    return bl::CommandLine::kUsageError;
  }
  std::string error;
  if (!app.start(cli.scene, error)) {
    std::cerr << "cannot start: " << error << '\n';
    return 1;
  }
  return -1;
}

int runHeadless(const bl::CommandLine& cli) {
  std::ifstream file;
  if (!cli.script.empty() && cli.script != "-") {
    file.open(cli.script);
    if (!file) {
      std::cerr << "--script: cannot read " << cli.script << '\n';
      return bl::CommandLine::kUsageError;
    }
  }
  bl::GameApp::Options options;
  options.dataDir = cli.dataDir;
  options.contentDir = cli.contentDir;
  options.logEcho = true;  // stdout carries only the script's answers
  bl::GameApp app(options);
  if (int status = start(app, cli); status >= 0) return status;
  bl::HeadlessRunner runner(app, cli.fps);
  if (cli.script.empty()) return runner.run(cli.frames);
  return runner.runScript(cli.script == "-" ? std::cin : file, std::cout);
}

// The autopilot over every level of the chosen modes, headless.
int runAutoplay(const bl::CommandLine& cli, std::vector<std::string> modes) {
  // A bare --autoplay reads as one empty value.
  modes.erase(std::remove(modes.begin(), modes.end(), std::string()), modes.end());
  for (const auto& m : modes)
    if (!bl::Autoplay::knownMode(m)) {
      std::cerr << "--autoplay: no game mode '" << m << "' (modes: 1 2 3 truck)\n";
      return bl::CommandLine::kUsageError;
    }
  bl::GameApp::Options options;
  options.dataDir = cli.dataDir;
  options.contentDir = cli.contentDir;
  options.logEcho = false;  // stdout carries the report; the log file has the rest
  bl::GameApp app(options);
  if (int status = start(app, cli); status >= 0) return status;
  bl::HeadlessRunner runner(app, cli.fps);
  bl::Autoplay autoplay(runner);
  return autoplay.run(modes, std::cout);
}

#ifdef BAYLINE_HAS_DESKTOP
int runDesktop(const bl::CommandLine& cli) {
  bl::GameApp::Options options;
  options.dataDir = cli.dataDir;
  options.contentDir = cli.contentDir;
  bl::GameApp app(options);
  if (int status = start(app, cli); status >= 0) return status;
  bl::host::DesktopOptions desktop;
  desktop.width = cli.windowWidth;
  desktop.height = cli.windowHeight;
  desktop.fullscreen = cli.fullscreen;
  desktop.fpsCap = cli.fpsCap;
  bl::host::antialiasByName(cli.antialias, desktop.antialias);
  desktop.screenshotPath = cli.screenshot;
  desktop.contentDir = app.contentDir();
  desktop.frames = static_cast<int>(std::min<int64_t>(cli.frames, std::numeric_limits<int>::max()));
  int status = bl::host::runDesktop(app.engine(), desktop);
  app.shutdown();
  return status;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Bayline: a 3D driving and parking game"};
  app.set_version_flag("--version", BAYLINE_VERSION);
  app.footer("Exit status: 0 success, 1 bad content (or a scene that cannot start), 2 usage error.\n"
             "The headless runner's control script: see src/app/ControlScript.h.");
  bl::CommandLine cli;
  cli.addOptions(app);

  // ---- Options of the other front ends -------------------------------------
  // The autopilot (--autoplay), input recording and replay (--record,
  // --replay) and the benchmark run (--benchmark) add their options here and
  // their modes in the dispatch below.
  std::vector<std::string> autoplayModes;
  CLI::Option* autoplay =
      app.add_option("--autoplay", autoplayModes,
                     "Let the autopilot play every level of the given modes (1 2 3 truck; all when none), headless; "
                     "exit 0 only when it wins them all")
          ->expected(0, 4);
  bl::ReplayCommand replay;
  replay.addOptions(app);
  // ---------------------------------------------------------------------------

  if (int status = cli.parse(app, argc, argv); status >= 0) return status;
  if (cli.seedGiven) std::srand(cli.seed);

  if (cli.checkContent) return checkContent(cli);

  // ---- Modes of the other front ends (see the options above) ---------------
  if (autoplay->count() > 0) return runAutoplay(cli, autoplayModes);
  if (int status = replay.run(cli); status >= 0) return status;
  // ---------------------------------------------------------------------------

  if (cli.headless) return runHeadless(cli);
#ifdef BAYLINE_HAS_DESKTOP
  if (bl::host::displayAvailable()) return runDesktop(cli);
  std::cerr << "no display found: running headless\n";
#else
  std::cerr << "this build has no desktop front end: running headless\n";
#endif
  return runHeadless(cli);
}
