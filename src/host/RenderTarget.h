#pragma once
// An offscreen framebuffer (colour and depth) to draw a frame that no
// window shows (screenshots from a hidden window, benchmarks at a fixed
// size) or to draw the scene before it is smoothed onto the screen: with
// several samples a pixel (multisampling, resolved by a blit), or with its
// colour in a texture (for the FXAA pass to read).
#include "host/GlCommon.h"

namespace bl::host {

class RenderTarget {
 public:
  struct Format {
    int samples = 0;             // 0 or 1: one sample a pixel
    bool colourTexture = false;  // colour readable as a texture (one sample only)
    bool operator==(const Format&) const = default;
  };

  RenderTarget() = default;
  explicit RenderTarget(Format format) : format_(format) {}
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  // (Re)allocates at width x height; false when the driver refuses it.
  bool resize(int width, int height);
  void bind() const { glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_); }
  static void unbind() { glBindFramebuffer(GL_FRAMEBUFFER, 0); }
  int width() const { return width_; }
  int height() const { return height_; }
  GLuint framebuffer() const { return framebuffer_; }
  // The colour texture (colourTexture targets only).
  GLuint colourTexture() const { return format_.colourTexture ? colour_ : 0; }

 private:
  void release();
  Format format_;
  GLuint framebuffer_ = 0, colour_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace bl::host
