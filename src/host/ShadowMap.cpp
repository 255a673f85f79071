/*
 * Owns a depth texture with its framebuffer, and the orthographic light matrix used with them.
 * init() must come first, since aim() and texelsOf() work with the size it stores. aim() then sets
 * the matrix, texelsOf() uses it to turn a world box into a rectangle of texels, and what is drawn
 * between begin() and end() lands in the texture.
 */
#include "host/ShadowMap.h"

#include <algorithm>
#include <cmath>

#include "host/StaticBatcher.h"

namespace bl::host {

ShadowMap::~ShadowMap() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (texture_) glDeleteTextures(1, &texture_);
}

bool ShadowMap::init(int size) {
  size_ = size;
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // 16 bits: millimetres over a level's depth range, half the memory of 24.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &framebuffer_);
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  // There is no colour attachment, so the draw and read buffers are set to none; desktop GL could
  // otherwise report the framebuffer as incomplete.
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // A fresh map is all far: nothing shadowed until something is drawn.
  glClear(GL_DEPTH_BUFFER_BIT);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  return complete;
}

Mat4 ShadowMap::lightView(const Vec3& toSun) {
  Vec3 dir = -glm::normalize(toSun);
  // Within about 8 degrees of vertical the light is nearly parallel to the y axis and lookAt's
  // cross product would almost vanish, so z serves as up.
  Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0.f, 0.f, 1.f) : kUp;
  return glm::lookAt(Vec3(0.f), dir, up);
}

void ShadowMap::aim(const Mat4& view, const Vec3& lo, const Vec3& hi) {
  view_ = view;
  // The view looks down -z, hence the swapped and negated depths: lo.z = -50 and hi.z = 10 give
  // near -10 and far 50.
  viewProjection_ = glm::ortho(lo.x, hi.x, lo.y, hi.y, -hi.z, -lo.z) * view;
  texelMetres_ = std::max(hi.x - lo.x, hi.y - lo.y) / static_cast<float>(size_);
  depthMetres_ = std::max(hi.z - lo.z, 1e-3f);
}

glm::ivec4 ShadowMap::texelsOf(const Bounds& world, int margin) const {
  Vec2 lo(1e30f), hi(-1e30f);
  for (int i = 0; i < 8; ++i) {
    Vec3 corner(i & 1 ? world.max.x : world.min.x, i & 2 ? world.max.y : world.min.y,
                i & 4 ? world.max.z : world.min.z);
    Vec4 clip = viewProjection_ * Vec4(corner, 1.f);
    Vec2 uv = Vec2(clip) * 0.5f + 0.5f;
    lo = glm::min(lo, uv);
    hi = glm::max(hi, uv);
  }
  auto texel = [&](float v) { return static_cast<int>(std::floor(v * static_cast<float>(size_))); };
  int x0 = std::clamp(texel(lo.x) - margin, 0, size_), y0 = std::clamp(texel(lo.y) - margin, 0, size_);
  // On a 1024 map, u from 0.25 to 0.5 with a margin of 2 gives texels 254 to 515, a width of 261.
  // A box well off the map clamps to a width or height of 0.
  int x1 = std::clamp(texel(hi.x) + 1 + margin, 0, size_), y1 = std::clamp(texel(hi.y) + 1 + margin, 0, size_);
  return glm::ivec4(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
}

// Only one previous framebuffer is remembered, so begin() and end() pairs cannot nest. The
// viewport is not restored by end(); the caller sets its own afterwards.
void ShadowMap::begin(const glm::ivec4* scissor, bool clear) {
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, size_, size_);
  if (scissor) {
    glEnable(GL_SCISSOR_TEST);
    glScissor((*scissor)[0], (*scissor)[1], (*scissor)[2], (*scissor)[3]);
  }
  // A depth clear obeys both the depth mask and the scissor, so they are set before it.
  glDepthMask(GL_TRUE);
  if (clear) glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.f, 4.f);
}

void ShadowMap::end() const {
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer_));
}

}  // namespace bl::host
