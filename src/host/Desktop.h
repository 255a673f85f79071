#pragma once
// The desktop front end: an SDL2 window with OpenGL drawing, sound, and
// mouse/touch/keyboard/gamepad input, running the game's frame loop.
#include <string>

#include "host/Antialiasing.h"
#include "host/GameFrame.h"

namespace bl {
class Engine;
}

namespace bl::host {

struct DesktopOptions {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  int fpsCap = 0;  // 0: no cap beyond vsync
  Antialias antialias = Antialias::Auto;
  std::string screenshotPath;  // write a PNG after `frames` frames and exit
  int frames = 0;              // 0: run until the window closes
  std::string contentDir;      // textures, sounds; "": $BAYLINE_CONTENT_DIR or the source tree's
};

// Whether a display can be opened here (X11/Wayland or SDL's offscreen driver).
bool displayAvailable();

// Runs the game in a window until it is closed or the game quits, each
// frame through `game`. The engine must have its scene loaded. Returns the
// process exit status.
int runDesktop(Engine& engine, const DesktopOptions& options, GameFrame game);

// Draws the engine's current scene (3D, UI, ad placeholders) at width x
// height pixels into a PNG at `path`, in a hidden window of its own: the
// headless runner's `screenshot` command where a display exists. False with
// the reason in `error` (no display, unwritable file).
bool renderScreenshot(Engine& engine, const std::string& path, int width, int height, std::string& error,
                      const std::string& contentDir = {});

}  // namespace bl::host
