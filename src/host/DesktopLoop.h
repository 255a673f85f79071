#pragma once
// One running desktop game: the window, its input, the renderer and the
// sound output around an engine, and the game's frame step handed in by the
// app. frame() is one turn of the loop with a frame duration the caller
// chooses (run() measures it; tests pick it), so the loop is testable
// without a wall clock.
#include <memory>
#include <string>

#include "host/Desktop.h"
#include "host/DesktopInput.h"
#include "host/DesktopWindow.h"
#include "host/GameFrame.h"
#include "host/RenderTarget.h"
#include "host/ScreenRenderer.h"
#include "host/Screenshot.h"

namespace bl {
class Engine;
}

namespace bl::host {

class MixerAudioOutput;
class XdgLinkOpener;

class DesktopLoop {
 public:
  DesktopLoop(Engine& engine, DesktopOptions options, GameFrame game);
  ~DesktopLoop();
  DesktopLoop(const DesktopLoop&) = delete;
  DesktopLoop& operator=(const DesktopLoop&) = delete;

  // Opens the window, the renderer and the sound; false with the reason.
  bool open(std::string& error);

  // Takes the pending events, then (unless the window is backgrounded) runs
  // the game's frame of `seconds` and draws it into the back buffer. False
  // once the window was closed or the game quit.
  bool frame(float seconds);
  // Shows the drawn frame.
  void present();
  // The drawn frame, before present().
  PixelImage capture() const;

  // Focus lost or minimised: the game and its sound stand still.
  bool backgrounded() const { return backgrounded_; }
  // The real-time loop of runDesktop: vsync or the fps cap, --screenshot
  // and --frames; returns the process exit status.
  int run();
  // Persists the settings store and closes the window (also on destruction).
  void close();

  DesktopWindow& window() { return window_; }
  ScreenRenderer& renderer() { return *renderer_; }
  int framesRun() const { return framesRun_; }

 private:
  void handleEvents();
  void setBackgrounded(bool on);

  Engine& engine_;
  DesktopOptions options_;
  GameFrame game_;
  DesktopWindow window_;
  DesktopInput input_;
  std::unique_ptr<ScreenRenderer> renderer_;
  std::unique_ptr<RenderTarget> offscreen_;  // SDL's offscreen driver only
  std::unique_ptr<MixerAudioOutput> audio_;
  std::unique_ptr<XdgLinkOpener> links_;
  bool backgrounded_ = false;
  bool minimised_ = false;
  bool focused_ = true;
  bool closeRequested_ = false;
  bool resumed_ = false;  // back from the background: the next measured frame is short
  int framesRun_ = 0;
  bool closed_ = false;
};

}  // namespace bl::host
