#pragma once
// The compiled programs of the 3D pass, with their uniform locations looked
// up once: the surface variants (see SceneShaders), depth for the shadow
// maps, the ground light map's bake and the sky. All read the frame's
// uniform block at binding point kFrameBinding; samplers sit on fixed
// texture units.
#include <string>

#include "host/ShaderProgram.h"

namespace bl::host {

class ScenePrograms {
 public:
  static constexpr GLuint kFrameBinding = 0;
  // Texture units.
  static constexpr int kBaseUnit = 0, kStaticShadowUnit = 1, kDynamicShadowUnit = 2, kLightmapUnit = 3;

  enum class Kind { Lit = 0, Flat = 1, Unlit = 2 };
  static constexpr int kVariants = 12;
  static int variant(Kind kind, bool textured, bool mask) {
    return static_cast<int>(kind) * 4 + (textured ? 2 : 0) + (mask ? 1 : 0);
  }
  static Kind kindOf(int variant) { return static_cast<Kind>(variant / 4); }

  struct Surface {
    ShaderProgram program;
    GLint uvTransform = -1, surface = -1, emissive = -1;
  };
  struct Depth {
    ShaderProgram program;
    GLint light = -1;
  };
  struct Bake {
    ShaderProgram program;
    GLint topDown = -1, texel = -1;
  };

  // Compiles everything; false with the driver's complaint.
  bool init(std::string& error);
  const Surface& surface(int variant) const { return surfaces_[variant]; }
  const Depth& depth() const { return depth_; }
  // The light map's still layer, and the shown layer composed from it.
  const Bake& bakeStill() const { return bakeStill_; }
  const Bake& bakeMoving() const { return bakeMoving_; }
  const ShaderProgram& sky() const { return sky_; }
  const ShaderProgram& sun() const { return sun_; }
  const ShaderProgram& particles() const { return particles_; }

 private:
  Surface surfaces_[kVariants];
  Depth depth_;
  Bake bakeStill_, bakeMoving_;
  ShaderProgram sky_, sun_, particles_;
};

}  // namespace bl::host
