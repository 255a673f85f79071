/*
 * Turns live particles into quads on the CPU and draws them. init() makes the GL objects once;
 * each frame prepare() rebuilds the instance list, looksLike() can hold it against an earlier
 * list, and draw() uploads what prepare() left. Between init() and draw() no GL is touched, so a
 * frame found unchanged costs no upload.
 */
#include "host/ParticleRenderer.h"

#include <algorithm>
#include <cstddef>

#include "host/ColorSpace.h"
#include "host/ScenePrograms.h"
#include "platform/render/ParticlePresets.h"
#include "platform/render/ParticleSystem.h"

namespace bl::host {

ParticleRenderer::~ParticleRenderer() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (buffer_) glDeleteBuffers(1, &buffer_);
}

void ParticleRenderer::init() {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &buffer_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const auto stride = static_cast<GLsizei>(sizeof(Instance));
  const size_t offsets[3] = {offsetof(Instance, centre), offsetof(Instance, color), offsetof(Instance, look)};
  for (GLuint i = 0; i < 3; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsets[i]));
    // A divisor of 1 moves the attribute on once per quad instead of once per vertex, so all four
    // corners read the same instance.
    glVertexAttribDivisor(i, 1);
  }
  glBindVertexArray(0);
}

int ParticleRenderer::prepare(const ParticleSystem& system, const Vec3& eye, const Vec3& forward) {
  instances_.clear();
  const auto& particles = system.particles();
  if (particles.empty()) return 0;
  order_.clear();
  for (uint32_t i = 0; i < particles.size(); ++i) {
    // Depth along the view direction, not distance: a particle beside or behind the eye gives zero
    // or less and is dropped.
    float depth = glm::dot(particles[i].position - eye, forward);
    if (depth > 0.f) order_.emplace_back(depth, i);
  }
  if (order_.empty()) return 0;
  std::sort(order_.begin(), order_.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [depth, i] : order_) {
    const ParticleSystem::Particle& p = particles[i];
    Vec4 c = p.color();
    instances_.push_back(Instance{Vec4(p.position, p.size()), linearFromSrgb(c),
                                  Vec4(p.rotation, p.preset->flakes ? 1.f : 0.f, p.preset->glows ? 1.f : 0.f, 0.f)});
  }
  return static_cast<int>(instances_.size());
}

bool ParticleRenderer::looksLike(const std::vector<Instance>& drawn, const Vec3& eye) const {
  if (drawn.size() != instances_.size()) return false;
  // A thousandth of the distance is about 0.7 of a pixel of a 720-line
  // view across 60 degrees; half of it, to be safe.
  constexpr float kShift = 0.0005f, kColour = 1.f / 512.f;
  for (size_t i = 0; i < drawn.size(); ++i) {
    const Instance& a = drawn[i];
    const Instance& b = instances_[i];
    // The allowance grows with distance: at 20 units it is 0.0005 * 20 = 0.01 for each axis and
    // for the size in w. The floor of 0.1 keeps it above zero right at the eye.
    const float reach = kShift * std::max(glm::distance(Vec3(b.centre), eye), 0.1f);
    if (glm::any(glm::greaterThan(glm::abs(a.centre - b.centre), Vec4(reach)))) return false;
    if (glm::any(glm::greaterThan(glm::abs(a.color - b.color), Vec4(kColour)))) return false;
    if (std::abs(a.look.x - b.look.x) > kShift || a.look.y != b.look.y || a.look.z != b.look.z) return false;
  }
  return true;
}

void ParticleRenderer::draw(const ScenePrograms& programs) {
  if (instances_.empty()) return;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  if (instances_.size() > capacity_) {
    // Grows by half again, to 256 at least: 300 quads reserve 450, so a slowly rising count seldom
    // reallocates.
    capacity_ = std::max<size_t>(instances_.size() + instances_.size() / 2, 256);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(Instance)), nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)), instances_.data());
  programs.particles().use();
  // Colour is added as the shader gives it and alpha only dims what lies behind, so a zero alpha
  // adds pure light.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  drawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<int>(instances_.size()));
  glBindVertexArray(0);
}

}  // namespace bl::host
