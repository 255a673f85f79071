#pragma once
// What a material looks like when drawn, besides what travels with each
// piece (in a batch's vertices, in an instance): its colour, its texture's
// layer and placement. A look is the surface and how alpha is used, so
// pieces in different colours and textures still share one, batch and
// instance together; a look is found by its number, never by a string,
// once it was made.
#include <cstdint>
#include <vector>

#include "host/GlCommon.h"
#include "host/ScenePrograms.h"
#include "platform/Math.h"
#include "platform/render/Material.h"

namespace bl::host {

class MaterialTextures;

struct Look {
  bool textured = false;  // reads the material textures
  Vec3 emissive{0.f};     // linear
  float metallic = 0.f;
  float roughness = 0.8f;
  float alphaCutoff = 0.5f;
  AlphaMode alpha = AlphaMode::Opaque;
  bool unlit = false;
  bool doubleSided = false;
  bool operator==(const Look&) const = default;

  // The surface program a piece of this look draws with (flat: a still,
  // ground-like piece read from the ground light map; distant: far enough
  // that its shadows and highlight would not show).
  int variant(bool flat, bool distant = false) const {
    ScenePrograms::Kind kind = unlit     ? ScenePrograms::Kind::Unlit
                               : flat    ? ScenePrograms::Kind::Flat
                               : distant ? ScenePrograms::Kind::Distant
                                         : ScenePrograms::Kind::Lit;
    return ScenePrograms::variant(kind, textured, alpha == AlphaMode::Mask);
  }
};

// The fields of a material a drawn piece depends on, as last seen: a
// material changed in place (a texture offset scrolled, a colour faded)
// differs from its copy.
struct MaterialSeen {
  const Material* material = nullptr;
  Vec4 color{1.f};
  const Texture* texture = nullptr;
  Vec2 offset{0.f}, scale{1.f};
  Vec3 emissive{0.f};
  float metallic = 0.f, roughness = 0.8f, alphaCutoff = 0.5f;
  AlphaMode alpha = AlphaMode::Opaque;
  bool unlit = false, doubleSided = false;

  // Whether `m` (null: the default grey) is still what was seen.
  bool same(const Material* m) const;
  void take(const Material* m);
};

class LookTable {
 public:
  explicit LookTable(MaterialTextures& textures) : textures_(textures) {}
  // The look of `m` (null: plain grey), made on first use.
  uint16_t of(const Material* m);
  const Look& operator[](uint16_t id) const { return looks_[id]; }
  // The linear colour `m` tints its piece with.
  static Vec4 colorOf(const Material* m);
  // The layer of `m`'s texture (-1: none, or it could not be made) and its
  // placement (xy scale, zw offset).
  int layerOf(const Material* m);
  static Vec4 uvTransformOf(const Material* m);
  // Forgets every look (a new scene).
  void clear() { looks_.clear(); }
  size_t size() const { return looks_.size(); }

 private:
  MaterialTextures& textures_;
  std::vector<Look> looks_;
};

}  // namespace bl::host
