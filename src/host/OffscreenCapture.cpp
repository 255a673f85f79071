/*
 * Turns an engine's current scene into pixels in memory. open() makes the hidden window's GL
 * context first, then the renderer and the target that need it; render() sizes the target and
 * draws into it, and draw() adds the read-back. open() has to succeed before the other calls,
 * which use both pointers unchecked.
 */
#include "host/OffscreenCapture.h"

#include "platform/Engine.h"

namespace bl::host {

OffscreenCapture::~OffscreenCapture() {
  // GL objects go before their context.
  target_.reset();
  renderer_.reset();
}

bool OffscreenCapture::open(const std::string& contentRoot, std::function<void(const std::string&)> log,
                            std::string& error) {
  DesktopWindow::Options options;
  options.width = 64;
  options.height = 64;
  options.hidden = true;
  options.vsync = false;
  if (!window_.open(options, error)) return false;
  renderer_ = std::make_unique<ScreenRenderer>(contentRoot, std::move(log));
  if (!renderer_->init(error)) return false;
  // Each picture is one frame: its shadows are whole in it.
  renderer_->scene().setSpreadWork(false);
  target_ = std::make_unique<RenderTarget>();
  return true;
}

bool OffscreenCapture::render(Engine& engine, int width, int height, std::string& error) {
  if (!target_->resize(width, height)) {
    error = "cannot make a " + std::to_string(width) + "x" + std::to_string(height) + " offscreen target";
    return false;
  }
  target_->bind();
  renderer_->draw(engine, width, height);
  return true;
}

PixelImage OffscreenCapture::draw(Engine& engine, int width, int height, std::string& error) {
  // A failed render gives an empty image; a good one leaves the target bound, so the pixels are
  // read before unbind().
  if (!render(engine, width, height, error)) return {};
  PixelImage image = readFramebuffer(width, height);
  RenderTarget::unbind();
  return image;
}

}  // namespace bl::host
