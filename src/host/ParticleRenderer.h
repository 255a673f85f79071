#pragma once
// Draws the scene's particles (ParticleSystem) in the see-through pass:
// camera-facing quads sorted far to near, all in one instanced call.
// Buffers are sized once and kept, so a frame allocates nothing.
#include <utility>
#include <vector>

#include "host/GlCommon.h"
#include "platform/Math.h"

namespace bl {
class ParticleSystem;
}

namespace bl::host {

class ScenePrograms;

class ParticleRenderer {
 public:
  ParticleRenderer() = default;
  ~ParticleRenderer();
  ParticleRenderer(const ParticleRenderer&) = delete;
  ParticleRenderer& operator=(const ParticleRenderer&) = delete;

  void init();
  // Into the bound framebuffer, depth tested but not written; the frame's
  // uniform block bound. Returns how many were drawn.
  int draw(const ParticleSystem& particles, const ScenePrograms& programs, const Vec3& eye, const Vec3& forward);

 private:
  struct Instance {
    Vec4 centre;  // xyz, w: size
    Vec4 color;   // linear
    Vec4 look;    // rotation, flake, glows
  };
  GLuint vao_ = 0, buffer_ = 0;
  size_t capacity_ = 0;
  std::vector<std::pair<float, uint32_t>> order_;
  std::vector<Instance> instances_;
};

}  // namespace bl::host
