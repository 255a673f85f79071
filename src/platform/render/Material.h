#pragma once
// Materials and textures of the rendering model. The model holds no GPU
// state; the desktop host draws it.
#include <optional>
#include <string_view>

#include "platform/Asset.h"
#include "platform/Math.h"

namespace bl {

class Texture : public Asset {
 public:
  static constexpr const char* kKind = "texture";
  const char* kind() const override { return kKind; }
  // A PNG under content/ ("textures/asphalt.png"), or a generated pattern:
  // "stripes:RRGGBB,RRGGBB", "checker:RRGGBB,RRGGBB", "digits:N".
  std::string source;
};

class Sprite : public Asset {
 public:
  static constexpr const char* kKind = "sprite";
  const char* kind() const override { return kKind; }
  Texture* texture = nullptr;  // null: a plain rectangle in the image colour
  std::string shape;           // "rect", "ring", "round", "lock", "arrow", ... drawn by the host
};

// How a material's alpha is used: ignored, as a cut-out ("mask": pixels
// below alphaCutoff are not drawn, the rest are opaque), or blended over
// what lies behind ("blend").
enum class AlphaMode { Opaque, Mask, Blend };
// "opaque", "mask", "blend"; false for any other name.
bool alphaModeByName(std::string_view name, AlphaMode& out);
const char* alphaModeName(AlphaMode mode);

// Colours are as authored, in sRGB (what a colour picker shows); the host
// turns them into linear light for shading.
class Material : public Asset {
 public:
  static constexpr const char* kKind = "material";
  const char* kind() const override { return kKind; }
  Vec4 color{1.f};                 // base colour, alpha included
  Texture* mainTexture = nullptr;  // base colour texture, multiplies `color`
  Vec2 mainTextureOffset{0.f};
  Vec2 mainTextureScale{1.f};
  bool unlit = false;      // shown as its colour and texture, no light or shadow
  float metallic = 0.f;    // 0 paint and plastic .. 1 bare metal
  float roughness = 0.8f;  // 0 mirror-smooth .. 1 chalk-matt
  Vec3 emissive{0.f};      // light the surface gives off itself (lamps)
  // Unset: blended when the colour's alpha is below 1, else opaque.
  std::optional<AlphaMode> alphaMode;
  float alphaCutoff = 0.5f;  // for "mask"
  bool doubleSided = false;  // back faces drawn too (no culling)

  AlphaMode effectiveAlphaMode() const {
    return alphaMode ? *alphaMode : color.a < 1.f ? AlphaMode::Blend : AlphaMode::Opaque;
  }
};

}  // namespace bl
