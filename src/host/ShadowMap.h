#pragma once
// One depth map of the sun's view: an orthographic box along the light
// that the caller fits around what must cast into it. Sampled with hardware
// depth comparison (2x2 texels filtered per lookup).
#include "host/GlCommon.h"
#include "platform/Math.h"

namespace bl::host {

struct Bounds;

class ShadowMap {
 public:
  ShadowMap() = default;
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // A square map of `size` texels; false when the driver refuses it.
  bool init(int size);
  int size() const { return size_; }
  GLuint texture() const { return texture_; }

  // The view along the light (no translation): light space x, y across the
  // beam, -z along it.
  static Mat4 lightView(const Vec3& toSun);
  // Covers light-space x, y in [lo, hi] and depths from -hi.z (nearest the
  // sun) to -lo.z.
  void aim(const Mat4& view, const Vec3& lo, const Vec3& hi);
  const Mat4& lightViewProjection() const { return viewProjection_; }
  const Mat4& view() const { return view_; }
  // Metres one texel spans (the larger side), and the depth range in metres.
  float texelMetres() const { return texelMetres_; }
  float depthMetres() const { return depthMetres_; }
  // The texels (x, y, width, height) a world box covers, clamped to the map
  // and widened by `margin` texels.
  glm::ivec4 texelsOf(const Bounds& world, int margin) const;

  // Draws into the map from here to end(): viewport, slope-scaled offset,
  // and (when `clear`) depth cleared where `scissor` (all of it when null).
  void begin(const glm::ivec4* scissor, bool clear);
  void end() const;

 private:
  GLuint framebuffer_ = 0;
  GLuint texture_ = 0;
  int size_ = 0;
  Mat4 view_{1.f};
  Mat4 viewProjection_{1.f};
  float texelMetres_ = 1.f;
  float depthMetres_ = 1.f;
  GLint previousFramebuffer_ = 0;
};

}  // namespace bl::host
