#pragma once
// The game running in a browser page: the GLFW canvas with its WebGL2
// context, the browser's input, the shared renderer, OpenAL sound, the
// player's data on IndexedDB, links in new tabs, and the in-page autopilot.
// frame() is one turn of the page's main loop, of a duration the caller
// measures.
#include <cstdint>
#include <memory>
#include <string>

#include "app/FrameStep.h"
#include "app/GameApp.h"
#include "app/web/WebAutoplay.h"
#include "host/ScreenRenderer.h"
#include "host/web/OpenAlAudioOutput.h"
#include "host/web/WebInput.h"
#include "host/web/WebLinkOpener.h"
#include "host/web/WebStorage.h"

struct GLFWwindow;

namespace bl::host::web {

class WebGame {
 public:
  static constexpr const char* kCanvas = "#canvas";
  static constexpr const char* kContentDir = "/content";
  // The autopilot drives in steps of this (seconds of game time), as the
  // headless autoplay does, catching up with real time by up to
  // kMaxAutoplaySteps steps per drawn frame.
  static constexpr float kAutoplayStep = 1.f / 60.f;
  static constexpr int kMaxAutoplaySteps = 6;

  WebGame();
  ~WebGame();
  WebGame(const WebGame&) = delete;
  WebGame& operator=(const WebGame&) = delete;

  // Starts the game's first scene, opens the canvas, renderer and sound;
  // false with the reason.
  bool open(std::string& error);
  // Takes the input, runs the game for `seconds` and draws it.
  void frame(float seconds);
  // The page was hidden or shown again.
  void setHidden(bool hidden);
  // The browser took the WebGL context away (nothing is drawn) or gave it
  // back (the renderer's GPU objects are made again before the next draw).
  void contextLost();
  void contextRestored();

  // Starts the in-page autopilot on a level (see WebAutoplay). It plays
  // with the settings in memory only, leaving the player's stored progress
  // as it was, unless `onStoredProgress` (the page's script may ask so; an
  // address never can).
  bool autoplay(const std::string& mode, int level, bool onStoredProgress = false);
  // One line of JSON for the page and its test: the scene, frame rate,
  // autoplay line, storage state.
  std::string stateJson() const;
  // The canvas rectangle (CSS pixels) of the clickable button a test means
  // by `name` (object name, button name, operation or label), as
  // "x y width height"; "" when none is shown.
  std::string buttonRect(const std::string& name);

  Engine& engine() { return app_->engine(); }

 private:
  void resizeCanvas();
  void countFrame(float seconds);
  bool makeRenderer(std::string& error);
  void hideQuit();

  std::unique_ptr<GameApp> app_;
  std::unique_ptr<FrameStep> step_;
  GLFWwindow* window_ = nullptr;
  std::unique_ptr<WebInput> input_;
  std::unique_ptr<ScreenRenderer> renderer_;
  std::unique_ptr<OpenAlAudioOutput> audio_;
  std::unique_ptr<WebStorage> storage_;
  WebLinkOpener links_;
  WebAutoplay autoplay_;
  int width_ = 0, height_ = 0;  // canvas pixels
  float pixelRatio_ = 1.f;
  bool hidden_ = false;
  bool contextLost_ = false, contextRestored_ = false;
  int contextRestores_ = 0;
  uint64_t quitCheckedAt_ = ~uint64_t{0};  // the engine's tree version when "Quit" was last looked for
  bool resumed_ = false;
  float autoplayBehind_ = 0.f;  // real seconds the autopilot has still to drive
  // Frame rate over the last whole second.
  int framesThisSecond_ = 0;
  float secondElapsed_ = 0.f;
  float fps_ = 0.f;
  long long frames_ = 0;
};

}  // namespace bl::host::web
