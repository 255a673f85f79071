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

  struct Instance {
    Vec4 centre;  // xyz, w: size
    Vec4 color;   // linear
    Vec4 look;    // rotation, flake, glows
  };

  void init();
  // Works out the quads of the particles in front of the eye, far to near;
  // returns how many there are.
  int prepare(const ParticleSystem& particles, const Vec3& eye, const Vec3& forward);
  const std::vector<Instance>& instances() const { return instances_; }
  void clear() { instances_.clear(); }
  // Whether the prepared quads would look as `drawn` did from `eye`: the
  // same ones, none moved or grown by more than a third of a pixel's worth
  // at its distance, none changed colour by a step of 8-bit output.
  bool looksLike(const std::vector<Instance>& drawn, const Vec3& eye) const;
  // Draws the prepared quads into the bound framebuffer, depth tested but
  // not written; the frame's uniform block bound.
  void draw(const ScenePrograms& programs);

 private:
  GLuint vao_ = 0, buffer_ = 0;
  size_t capacity_ = 0;
  std::vector<std::pair<float, uint32_t>> order_;
  std::vector<Instance> instances_;
};

}  // namespace bl::host
