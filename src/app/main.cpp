// The game binary: the desktop game in a window, the headless runner with
// its control script, and the content check, chosen by the command line.
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/CommandLine.h"
#include "app/ControlScript.h"
#include "app/GameApp.h"
#include "app/HeadlessRunner.h"
#include "app/LayoutCheck.h"
#include "app/StartUp.h"
#include "app/bot/Autoplay.h"
#include "app/replay/ReplayCommand.h"
#include "app/replay/ScratchFolder.h"
#include "content/ContentChecker.h"
#include "content/ContentFiles.h"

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

int runHeadless(const bl::CommandLine& cli) {
  std::istringstream file;
  if (int status = bl::StartUp::openScript(cli, file); status >= 0) return status;
  bl::GameApp::Options options = bl::StartUp::appOptions(cli);
  options.logEcho = true;  // stdout carries only the script's answers
  bl::GameApp app(options);
  if (int status = bl::StartUp::start(app, cli.scene, "--scene"); status >= 0) return status;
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
  // The autopilot unlocks everything and earns thousands of coins: without
  // --data-dir it plays on a scratch folder, never the player's progress.
  std::unique_ptr<bl::ScratchFolder> scratch;
  if (cli.dataDir.empty()) {
    scratch = std::make_unique<bl::ScratchFolder>("autoplay");
    if (scratch->path().empty()) {
      std::cerr << "--autoplay: no scratch data folder: " << scratch->why() << '\n';
      return 1;
    }
  }
  bl::GameApp::Options options = bl::StartUp::appOptions(cli);
  if (scratch) options.dataDir = scratch->path();
  options.logEcho = false;  // stdout carries the report; the log file has the rest
  bl::GameApp app(options);
  if (int status = bl::StartUp::start(app, cli.scene, "--scene"); status >= 0) return status;
  if (scratch)
    std::cout << "autoplay: on a scratch data folder, removed at the end (the player's progress is not touched; "
                 "--data-dir DIR plays on DIR)\n";
  else std::cout << "autoplay: on the data folder " << app.dataDir() << '\n';
  bl::HeadlessRunner runner(app, cli.fps);
  bl::Autoplay autoplay(runner);
  return autoplay.run(modes, std::cout);
}

#ifdef BAYLINE_HAS_DESKTOP
int runDesktop(const bl::CommandLine& cli) {
  bl::GameApp::Options options = bl::StartUp::appOptions(cli);
  options.exclusiveDataFolder = true;  // a second window on the same progress would lose one's
  bl::GameApp app(options);
  if (int status = bl::StartUp::start(app, cli.scene, "--scene"); status >= 0) return status;
  int status = bl::StartUp::runWindow(app, bl::StartUp::desktopOptions(cli, app));
  app.shutdown();
  return status;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Bayline: a 3D driving and parking game"};
  app.set_version_flag("--version", BAYLINE_VERSION);
  app.footer(
      "Exit status: 0 success, 1 bad content (or a scene that cannot start), 2 usage error.\n"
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
#ifdef BAYLINE_HAS_DESKTOP
  if (cli.checkLayout) return bl::LayoutCheck::run(cli.contentDir, std::cout, std::cerr) == 0 ? 0 : 1;
#else
  if (cli.checkLayout) {
    std::cerr << "--check-layout: this build has no font renderer to measure labels with\n";
    return 1;
  }
#endif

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
