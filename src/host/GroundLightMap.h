#pragma once
// The share of sunlight on the level's flat pieces (ground, roads, bays),
// seen from straight above: one texel per kTexel metres over their extent.
// Two layers: `still` holds the static shadow map's shadows, baked with
// many taps (once per level, and again only where still geometry came or
// went); `shown`, what the flat surfaces read with one lookup, is still
// times the moving casters' shadows, composed again each frame only where
// a moving shadow falls or fell. Everything is drawn a patch at a time into
// a small target and copied in, so a part costs its size, not the map's,
// and no map-sized depth buffer is ever needed.
#include "host/GlCommon.h"
#include "platform/Math.h"

namespace bl::host {

struct Bounds;

class GroundLightMap {
 public:
  static constexpr float kTexel = 0.1f;  // metres
  static constexpr int kMaxSize = 2048;  // texels a side
  static constexpr int kPatch = 256;     // texels a side of the patch target

  enum class Layer { Still, Shown };

  GroundLightMap() = default;
  ~GroundLightMap();
  GroundLightMap(const GroundLightMap&) = delete;
  GroundLightMap& operator=(const GroundLightMap&) = delete;

  // Covers the x-z extent of `receivers` (a metre of margin). False when the
  // driver refuses the textures.
  bool fit(const Bounds& receivers);
  bool covers(const Bounds& world) const;
  GLuint texture(Layer layer) const { return layer == Layer::Still ? still_ : shown_; }
  // x0, z0, 1 / width, 1 / depth: what the flat surfaces' shader reads.
  Vec4 rect() const;
  // The lowest flat piece: where shadows are taken to land.
  float groundHeight() const { return groundHeight_; }
  // The texels (x, y, width, height) a world box's x-z extent covers,
  // widened by `margin` texels.
  glm::ivec4 texelsOf(const Bounds& world, int margin) const;

  // The world's x-z rectangle `texels` cover (as bounds, any height).
  Bounds worldOf(const glm::ivec4& texels) const;
  // The whole map's texels (x, y, width, height).
  glm::ivec4 allTexels() const { return glm::ivec4(0, 0, width_, height_); }
  // Draws `texels` (x, y, width, height, each side at most kPatch) until
  // endPatch(), which copies them into the still layer, the shown one or
  // both; the matrix maps the world onto the patch: x and z across, higher
  // pieces nearer (the highest wins).
  Mat4 beginPatch(const glm::ivec4& texels);
  void endPatch(const glm::ivec4& texels, bool still, bool shown) const;

 private:
  void release();
  bool makePatch();
  void clearTarget(int width, int height);
  GLuint still_ = 0, shown_ = 0;
  GLuint patchFramebuffer_ = 0, patchColour_ = 0, patchDepth_ = 0;
  int width_ = 0, height_ = 0;
  Vec2 origin_{0.f}, size_{1.f};
  float groundHeight_ = 0.f;
  Mat4 topDown_{1.f};
  GLint previousFramebuffer_ = 0;
};

}  // namespace bl::host
