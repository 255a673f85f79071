#pragma once
// Screenshots of an engine that has no window of its own (the headless
// runner): a hidden window supplies the GL context, frames are drawn into
// an offscreen target of the asked size and read back.
#include <memory>
#include <string>

#include "host/DesktopWindow.h"
#include "host/RenderTarget.h"
#include "host/ScreenRenderer.h"
#include "host/Screenshot.h"

namespace bl {
class Engine;
}

namespace bl::host {

class OffscreenCapture {
 public:
  OffscreenCapture() = default;
  ~OffscreenCapture();
  // Opens the hidden window and the renderer; false with the reason.
  bool open(const std::string& contentRoot, std::function<void(const std::string&)> log, std::string& error);
  // Draws the engine's current scene at width x height into the offscreen
  // target, which stays bound (no frame is run). False when the target
  // cannot be made.
  bool render(Engine& engine, int width, int height, std::string& error);
  // render(), then the pixels read back.
  PixelImage draw(Engine& engine, int width, int height, std::string& error);
  ScreenRenderer& renderer() { return *renderer_; }

 private:
  DesktopWindow window_;
  std::unique_ptr<ScreenRenderer> renderer_;
  std::unique_ptr<RenderTarget> target_;
};

}  // namespace bl::host
