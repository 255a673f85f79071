#pragma once
// The sun's shadow map: a depth texture rendered from the light with an
// orthographic box around the part of the level in front of the camera.
// Sampled with hardware depth comparison (2x2 filtered), so edges are soft
// and cost one lookup.
#include "host/GlCommon.h"
#include "platform/Math.h"

namespace bl::host {

class ShadowMap {
 public:
  // 1024 texels over 90 m: 9 cm each, enough for cars and walls, and a
  // quarter of the fill cost of 2048 on software rasterisers.
  static constexpr int kSize = 1024;
  // Half the side of the shadowed square, metres.
  static constexpr float kHalfExtent = 45.f;

  ~ShadowMap();
  bool init();
  // Light matrices for a sun shining along `lightDirection` on a box centred
  // at `focus`; snapped to whole texels so shadows do not shimmer as the
  // camera moves.
  void aim(const Vec3& focus, const Vec3& lightDirection);
  const Mat4& lightViewProjection() const { return viewProjection_; }

  // Binds the depth target for the shadow pass (viewport, clear, offset);
  // endPass binds back the framebuffer that was bound before.
  void beginPass();
  void endPass();
  GLuint texture() const { return texture_; }

 private:
  GLuint framebuffer_ = 0;
  GLuint texture_ = 0;
  GLint previousFramebuffer_ = 0;
  Mat4 viewProjection_{1.f};
};

}  // namespace bl::host
