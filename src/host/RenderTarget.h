#pragma once
// An offscreen framebuffer (colour and depth renderbuffers) to draw a frame
// that no window shows: screenshots from a hidden window, benchmarks at a
// fixed size.
#include "host/GlCommon.h"

namespace bl::host {

class RenderTarget {
 public:
  RenderTarget() = default;
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  // (Re)allocates at width x height; false when the driver refuses it.
  bool resize(int width, int height);
  void bind() const { glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_); }
  static void unbind() { glBindFramebuffer(GL_FRAMEBUFFER, 0); }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  void release();
  GLuint framebuffer_ = 0, colour_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace bl::host
