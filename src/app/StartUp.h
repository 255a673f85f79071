#pragma once
// What the game binary's front ends (the window, the headless runner, the
// autopilot, recording, replay and the benchmark) share when they start: the
// game's folders from the command line, the script file, the start scene's
// checks and exit statuses, and the window's options and loop.
#include <sstream>
#include <string>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#ifdef BAYLINE_HAS_DESKTOP
#include "host/Desktop.h"
#endif

namespace bl {

struct StartUp {
  // The game's folders as --data-dir and --content-dir give them.
  static GameApp::Options appOptions(const CommandLine& cli);
  // Reads --script into `file` unless it is empty or "-" (standard input):
  // kUsageError when it cannot be read or is not a regular file, else -1.
  static int openScript(const CommandLine& cli, std::istringstream& file);
  // Starts the game at `scene` ("" for the first scene): an unknown scene is
  // a usage error of `option`, one that does not build is bad content (1);
  // -1 once started.
  static int start(GameApp& app, const std::string& scene, const char* option);
  // Whether the game plays in a window: not --headless, and a display exists.
  static bool windowed(const CommandLine& cli);
#ifdef BAYLINE_HAS_DESKTOP
  // The window as --window, --fullscreen, --fps-cap, --screenshot and
  // --frames ask.
  static host::DesktopOptions desktopOptions(const CommandLine& cli, const GameApp& app);
  // Plays in a window, each frame through the game's frame step, until it
  // is closed; the exit status.
  static int runWindow(GameApp& app, const host::DesktopOptions& options);
#endif
};

}  // namespace bl
