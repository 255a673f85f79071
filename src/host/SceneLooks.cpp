/*
 * Reduces materials to what drawing needs. LookTable::of() gives materials with equal surface
 * fields one number, while colour, layer and texture placement are worked out apart for each
 * piece; MaterialSeen holds a copy of the fields to compare with later.
 */
#include "host/SceneLooks.h"

#include "host/ColorSpace.h"
#include "host/MaterialTextures.h"

namespace bl::host {

namespace {
const Material& fallback() {
  static const Material grey = [] {
    Material m;
    m.color = Vec4(0.8f, 0.8f, 0.8f, 1.f);
    return m;
  }();
  return grey;
}
}  // namespace

bool MaterialSeen::same(const Material* m) const {
  const Material& x = m ? *m : fallback();
  // The fields here have to match those in take(): one left out is an edit nobody notices. The
  // pointer counts too, so an equal but different material is a change.
  return material == m && color == x.color && texture == x.mainTexture && offset == x.mainTextureOffset &&
         scale == x.mainTextureScale && emissive == x.emissive && metallic == x.metallic && roughness == x.roughness &&
         alphaCutoff == x.alphaCutoff && alpha == x.effectiveAlphaMode() && unlit == x.unlit &&
         doubleSided == x.doubleSided;
}

void MaterialSeen::take(const Material* m) {
  const Material& x = m ? *m : fallback();
  material = m;
  color = x.color;
  texture = x.mainTexture;
  offset = x.mainTextureOffset;
  scale = x.mainTextureScale;
  emissive = x.emissive;
  metallic = x.metallic;
  roughness = x.roughness;
  alphaCutoff = x.alphaCutoff;
  alpha = x.effectiveAlphaMode();
  unlit = x.unlit;
  doubleSided = x.doubleSided;
}

Vec4 LookTable::colorOf(const Material* m) { return linearFromSrgb((m ? *m : fallback()).color); }

int LookTable::layerOf(const Material* m) {
  const Material& x = m ? *m : fallback();
  return x.mainTexture && !x.mainTexture->source.empty() ? textures_.layer(x.mainTexture->source) : -1;
}

Vec4 LookTable::uvTransformOf(const Material* m) {
  const Material& x = m ? *m : fallback();
  return Vec4(x.mainTextureScale, x.mainTextureOffset);
}

uint16_t LookTable::of(const Material* m) {
  const Material& x = m ? *m : fallback();
  Look look;
  // Only whether there is a layer belongs to the look, not which one; a material whose texture
  // could not be made is drawn untextured.
  look.textured = layerOf(m) >= 0;
  look.emissive = linearFromSrgb(x.emissive);
  look.metallic = x.metallic;
  look.roughness = x.roughness;
  look.alphaCutoff = x.alphaCutoff;
  look.alpha = x.effectiveAlphaMode();
  look.unlit = x.unlit;
  look.doubleSided = x.doubleSided;
  // The number is the index in the table, so it holds until clear().
  for (size_t i = 0; i < looks_.size(); ++i)
    if (looks_[i] == look) return static_cast<uint16_t>(i);
  looks_.push_back(look);
  return static_cast<uint16_t>(looks_.size() - 1);
}

}  // namespace bl::host
