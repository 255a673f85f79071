// The start every front end of the game binary shares.
#include "app/StartUp.h"

#include <algorithm>
#include <iostream>
#include <limits>

#include "app/ControlScript.h"
#include "app/FrameStep.h"

namespace bl {

GameApp::Options StartUp::appOptions(const CommandLine& cli) {
  GameApp::Options options;
  options.dataDir = cli.dataDir;
  options.contentDir = cli.contentDir;
  return options;
}

int StartUp::openScript(const CommandLine& cli, std::istringstream& file) {
  // Neither case is an error: `file` stays empty and -1 tells the caller to carry on, as any other
  // value here is an exit status.
  if (cli.script.empty() || cli.script == "-") return -1;
  std::string text, why;
  if (!ControlScript::readFile(cli.script, text, why)) {
    std::cerr << "--script: " << why << '\n';
    return CommandLine::kUsageError;
  }
  file.str(std::move(text));
  return -1;
}

int StartUp::start(GameApp& app, const std::string& scene, const char* option) {
  // Tested before the start so that a mistyped name is reported against the option it came from,
  // with the usage status and not the 1 of a failed start. An empty name skips the test.
  if (!scene.empty() && !app.loader().contains(scene)) {
    std::cerr << option << ": no scene file content/scenes/" << scene << ".json\n";
    return CommandLine::kUsageError;
  }
  std::string error;
  if (!app.start(scene, error)) {
    std::cerr << "cannot start: " << error << '\n';
    return 1;
  }
  return -1;
}

bool StartUp::windowed(const CommandLine& cli) {
#ifdef BAYLINE_HAS_DESKTOP
  // A headless run never asks for a display.
  return !cli.headless && host::displayAvailable();
#else
  (void)cli;
  return false;
#endif
}

#ifdef BAYLINE_HAS_DESKTOP
host::DesktopOptions StartUp::desktopOptions(const CommandLine& cli, const GameApp& app) {
  host::DesktopOptions desktop;
  desktop.width = cli.windowWidth;
  desktop.height = cli.windowHeight;
  desktop.fullscreen = cli.fullscreen;
  desktop.fpsCap = cli.fpsCap;
  host::antialiasByName(cli.antialias, desktop.antialias);
  desktop.screenshotPath = cli.screenshot;
  desktop.contentDir = app.contentDir();
  // Capped while still 64 bits wide: 3,000,000,000 frames become 2,147,483,647, where a bare cast
  // would give a negative number.
  desktop.frames = static_cast<int>(std::min<int64_t>(cli.frames, std::numeric_limits<int>::max()));
  return desktop;
}

int StartUp::runWindow(GameApp& app, const host::DesktopOptions& options) {
  // Kept as a local here so that it lives until runDesktop returns.
  FrameStep step(app.engine());
  return host::runDesktop(app.engine(), options, step.forHost());
}
#endif

}  // namespace bl
