#pragma once
// The desktop front end: an SDL2 window with OpenGL drawing, sound, and
// mouse/touch/keyboard/gamepad input, running the game's frame loop.
#include <string>

namespace bl {
class Engine;
}

namespace bl::host {

struct DesktopOptions {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  int fpsCap = 0;               // 0: no cap beyond vsync
  std::string screenshotPath;   // write a PNG after `frames` frames and exit
  int frames = 0;               // 0: run until the window closes
};

// Whether a display can be opened here (X11/Wayland or SDL's offscreen driver).
bool displayAvailable();

// Runs the game in a window until it is closed or the game quits. The engine
// must have its scene loaded. Returns the process exit status.
int runDesktop(Engine& engine, const DesktopOptions& options);

}  // namespace bl::host
