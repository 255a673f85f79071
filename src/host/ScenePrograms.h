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

  enum class Kind { Lit = 0, Flat = 1, Unlit = 2, Distant = 3 };
  static constexpr int kVariants = 32;
  // `batch`: merged geometry, already in the world (no instance transform).
  static int variant(Kind kind, bool textured, bool mask, bool batch = false) {
    return static_cast<int>(kind) * 8 + (textured ? 4 : 0) + (mask ? 2 : 0) + (batch ? 1 : 0);
  }
  static int asBatch(int variant) { return variant | 1; }

  struct Surface {
    ShaderProgram program;
    GLint surface = -1, emissive = -1;
  };
  struct Depth {
    ShaderProgram program;
    GLint light = -1;
  };
  struct Bake {
    ShaderProgram program;
    GLint topDown = -1, texel = -1;
  };

  // Compiles the common programs (the rest on first use); false with the
  // driver's complaint.
  bool init(std::string& error);
  // The variant's program, compiled on first use; null when the driver
  // refuses it (said once through `error()`).
  const Surface* surface(int variant);
  const std::string& error() const { return error_; }
  const Depth& depth() const { return depth_; }
  // The light map's still layer, and the shown layer composed from it.
  const Bake& bakeStill() const { return bakeStill_; }
  const Bake& bakeMoving() const { return bakeMoving_; }
  const ShaderProgram& sky() const { return sky_; }
  const ShaderProgram& sun() const { return sun_; }
  const ShaderProgram& particles() const { return particles_; }

 private:
  Surface surfaces_[kVariants];
  bool tried_[kVariants] = {};
  std::string error_;
  Depth depth_;
  Bake bakeStill_, bakeMoving_;
  ShaderProgram sky_, sun_, particles_;
};

}  // namespace bl::host
