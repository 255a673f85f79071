#pragma once
// The SDL2 window with its OpenGL 3.3 core context: resizable, high-DPI
// aware (drawing uses the drawable's pixels, the UI lays out in them too),
// windowed or desktop-fullscreen.
#include <SDL.h>

#include <string>

namespace bl::host {

class DesktopWindow {
 public:
  struct Options {
    std::string title = "Bayline";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool hidden = false;  // screenshots and tests: never shown
  };

  DesktopWindow() = default;
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  // Initialises SDL video (once per process), opens the window and makes
  // its context current; false with the reason in `error`.
  bool open(const Options& options, std::string& error);
  void close();
  bool isOpen() const { return window_ != nullptr; }

  void swap() { SDL_GL_SwapWindow(window_); }
  void toggleFullscreen();
  bool fullscreen() const { return fullscreen_; }
  void resize(int width, int height) { SDL_SetWindowSize(window_, width, height); }

  // Drawable size in pixels (larger than the window size on high-DPI screens).
  void drawableSize(int& width, int& height) const;
  // Window coordinates (mouse events) to drawable pixels.
  float pixelScale() const;
  SDL_Window* handle() const { return window_; }
  Uint32 id() const { return window_ ? SDL_GetWindowID(window_) : 0; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool fullscreen_ = false;
};

// Makes sure SDL's video subsystem is up, falling back to the offscreen
// (EGL) driver when no X11/Wayland display answers. False when neither works.
bool initVideo(std::string& error);

}  // namespace bl::host
