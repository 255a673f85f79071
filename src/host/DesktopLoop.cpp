/*
 * Ties window, input, renderer and sound to one engine and drives them turn by turn. open() must
 * succeed before frames are run; each turn frame() takes events, applies input, steps the game and
 * draws, and present() shows the result. Losing focus or being minimised pauses the game and
 * suspends sound, while events are still read so that the window can wake up. close() takes
 * everything down, the window last, and does its work only once.
 */
#include "host/DesktopLoop.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "host/MixerAudioOutput.h"
#include "host/XdgLinkOpener.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSystem.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/VehicleKit.h"

namespace bl::host {

DesktopLoop::DesktopLoop(Engine& engine, DesktopOptions options, GameFrame game)
    : engine_(engine), options_(std::move(options)), game_(std::move(game)) {}

DesktopLoop::~DesktopLoop() { close(); }

bool DesktopLoop::open(std::string& error) {
  DesktopWindow::Options windowOptions;
  windowOptions.width = options_.width;
  windowOptions.height = options_.height;
  windowOptions.fullscreen = options_.fullscreen;
  // With an fps cap set, vsync is turned off so that the delay in run() alone sets the pace.
  windowOptions.vsync = options_.vsync && options_.fpsCap == 0;
  if (!window_.open(windowOptions, error)) return false;
  auto log = [this](const std::string& line) { engine_.log(line); };
  std::string content = options_.contentDir.empty() ? defaultContentRoot() : options_.contentDir;
  // The renderer comes after the window because it needs the OpenGL context the window made
  // current.
  renderer_ = std::make_unique<ScreenRenderer>(content, log, options_.antialias);
  if (!renderer_->init(error)) return false;
  // SDL's offscreen driver has a fixed-size surface and nothing on screen:
  // frames go to a target of the window's current size instead.
  if (const char* driver = SDL_GetCurrentVideoDriver(); driver && std::string(driver) == "offscreen")
    offscreen_ = std::make_unique<RenderTarget>();
  links_ = std::make_unique<XdgLinkOpener>();
  engine_.system().setLinkOpener(links_.get());
  // Without any sound output the game still runs: the model keeps time.
  audio_ = std::make_unique<MixerAudioOutput>(content, log);
  if (audio_->open()) engine_.system<AudioSystem>().setOutput(audio_.get());
  return true;
}

void DesktopLoop::setBackgrounded(bool on) {
  if (on == backgrounded_) return;
  backgrounded_ = on;
  if (audio_) audio_->setSuspended(on);
  if (on) {
    input_.releaseAll();
  } else {
    resumed_ = true;
  }
}

void DesktopLoop::handleEvents() {
  // Size and scale are read again each turn, before the events, since handle() converts positions
  // with them and the window may have been resized.
  int w = 0, h = 0;
  window_.drawableSize(w, h);
  input_.setDrawableSize(w, h);
  input_.setPixelScale(window_.pixelScale());
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) {
      closeRequested_ = true;
      continue;
    }
    if (e.type == SDL_WINDOWEVENT && e.window.windowID == window_.id()) {
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: closeRequested_ = true; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: minimised_ = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED: minimised_ = false; break;
        default: break;
      }
      // Both conditions count: a window restored without focus stays in the background until focus
      // comes too.
      setBackgrounded(minimised_ || !focused_);
      continue;
    }
    DesktopInput::Request request = input_.handle(e);
    if (request == DesktopInput::Request::ToggleFullscreen) window_.toggleFullscreen();
    else if (request != DesktopInput::Request::None)
      game_.pressShortcut(request == DesktopInput::Request::Back ? Shortcut::Back : Shortcut::Confirm);
  }
}

bool DesktopLoop::frame(float seconds) {
  handleEvents();
  if (closeRequested_) return false;
  if (backgrounded_) return true;
  int w = 0, h = 0;
  window_.drawableSize(w, h);
  engine_.system<UiSystem>().setSafeInsets(Insets::uniform(kScreenMargin * window_.pixelScale()));
  input_.apply(engine_.input(), engine_.system<VehicleKit>(), std::clamp(seconds, 0.f, kMaxFrameSeconds));
  game_.run(seconds, Vec2(static_cast<float>(w), static_cast<float>(h)));
  ++framesRun_;
  if (offscreen_) {
    if (!offscreen_->resize(w, h)) return true;
    offscreen_->bind();
  }
  renderer_->draw(engine_, w, h);
  return !engine_.system().quitRequested();
}

PixelImage DesktopLoop::capture() const {
  if (offscreen_) return readFramebuffer(offscreen_->width(), offscreen_->height());
  int w = 0, h = 0;
  window_.drawableSize(w, h);
  return readFramebuffer(w, h);
}

void DesktopLoop::present() {
  // Nothing shows the offscreen driver's frame; it counts as shown once
  // drawn, as a swap would wait for it, so frame times include the drawing.
  if (offscreen_) return glFinish();
  window_.swap();
}

int DesktopLoop::run() {
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  Uint64 last = SDL_GetPerformanceCounter();
  const double minFrame = options_.fpsCap > 0 ? 1.0 / options_.fpsCap : 0.0;
  while (true) {
    Uint64 now = SDL_GetPerformanceCounter();
    float seconds = static_cast<float>(static_cast<double>(now - last) / static_cast<double>(frequency));
    // last moves on in background turns as well, so a long pause does not add up to one large
    // step.
    last = now;
    if (resumed_) {
      // The time spent in the background is not game time.
      seconds = 1.f / 60.f;
      resumed_ = false;
    }
    bool running = frame(seconds);
    if (!running) break;
    if (backgrounded_) {
      // With a null event SDL leaves what arrived in the queue for handleEvents(); waiting up to
      // 100 ms keeps a paused game from spinning.
      SDL_WaitEventTimeout(nullptr, 100);
      continue;
    }
    bool done = options_.frames > 0 && framesRun_ >= options_.frames;
    // The pixels are read before present(), because the back buffer's content is undefined after a
    // swap.
    if (done && !options_.screenshotPath.empty()) {
      std::string error;
      if (!writePng(options_.screenshotPath, capture(), error)) {
        engine_.log("screenshot: " + error);
        std::fprintf(stderr, "bayline: %s\n", error.c_str());
        return 1;
      }
      engine_.log("screenshot written to " + options_.screenshotPath);
    }
    present();
    if (done) break;
    if (minFrame > 0.0) {
      // Time is counted from the start of this turn. With a cap of 50, minFrame is 0.02 s; after
      // 0.0125 s of work 7.5 ms remain, cut to a 7 ms delay.
      double spent = static_cast<double>(SDL_GetPerformanceCounter() - last) / static_cast<double>(frequency);
      if (spent < minFrame) SDL_Delay(static_cast<Uint32>((minFrame - spent) * 1000.0));
    }
  }
  return 0;
}

void DesktopLoop::close() {
  if (closed_) return;
  closed_ = true;
  engine_.settings().flush();
  // The engine outlives this loop, so it must let go of the link opener and the sound output
  // before they are destroyed.
  if (links_) engine_.system().setLinkOpener(nullptr);
  if (audio_) engine_.system<AudioSystem>().setOutput(nullptr);
  audio_.reset();
  // OpenGL objects go before the window, which takes their context with it.
  offscreen_.reset();
  renderer_.reset();
  window_.close();
}

}  // namespace bl::host
