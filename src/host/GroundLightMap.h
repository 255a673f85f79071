#pragma once
// The share of sunlight on the level's flat pieces (ground, roads, bays),
// seen from straight above: one texel per kTexel metres over their extent.
// Two layers: `still` holds the static shadow map's shadows, baked with
// many taps (once per level, and again only where still geometry came or
// went); `shown`, what the flat surfaces read with one lookup, is still
// times the moving casters' shadows, composed again each frame only where
// a moving shadow falls or fell. Parts are drawn into a small patch target
// and copied in, so their cost is their size, not the map's.
#include "host/GlCommon.h"
#include "platform/Math.h"

namespace bl::host {

struct Bounds;

class GroundLightMap {
 public:
  static constexpr float kTexel = 0.08f;  // metres
  static constexpr int kMaxSize = 2048;   // texels a side
  static constexpr int kPatch = 256;      // texels a side of the patch target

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

  // Draws the whole still layer until endStill() (which copies it into the
  // shown layer as well); the matrix maps the world onto it: x and z
  // across, higher pieces nearer.
  Mat4 beginStill();
  void endStill() const;
  // Draws `texels` (x, y, width, height, each side at most kPatch) of a
  // layer until endPatch(); the matrix maps the world onto the patch.
  Mat4 beginPatch(const glm::ivec4& texels);
  void endPatch(const glm::ivec4& texels, Layer layer) const;

 private:
  void release();
  bool makePatch();
  void clearTarget(int width, int height);
  GLuint stillFramebuffer_ = 0, still_ = 0, stillDepth_ = 0, shown_ = 0;
  GLuint patchFramebuffer_ = 0, patchColour_ = 0, patchDepth_ = 0;
  int width_ = 0, height_ = 0;
  Vec2 origin_{0.f}, size_{1.f};
  float groundHeight_ = 0.f;
  Mat4 topDown_{1.f};
  GLint previousFramebuffer_ = 0;
};

}  // namespace bl::host
