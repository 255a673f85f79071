#pragma once
// Materials and textures of the rendering model. The model holds no GPU
// state; the desktop host draws it.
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

class Material : public Asset {
 public:
  static constexpr const char* kKind = "material";
  const char* kind() const override { return kKind; }
  Vec4 color{1.f};
  Texture* mainTexture = nullptr;
  Vec2 mainTextureOffset{0.f};
  Vec2 mainTextureScale{1.f};
  bool unlit = false;
};

}  // namespace bl
