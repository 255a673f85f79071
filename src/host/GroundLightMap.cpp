/*
 * Maps the flat pieces' x-z extent onto two one-channel textures of equal size and hands out
 * matrices for drawing parts of them from above. fit() comes first: it sets the extent, the
 * top-down matrix and the textures, cleared to white. Each part then goes through beginPatch(),
 * the caller's drawing and endPatch(), which copies the patch target into either or both layers
 * and puts the caller's framebuffer back.
 */
#include "host/GroundLightMap.h"

#include <algorithm>
#include <cmath>

#include "host/StaticBatcher.h"

namespace bl::host {

namespace {

GLuint makeLayer(int width, int height) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

// A colour target with depth; false when incomplete.
bool attach(GLuint framebuffer, GLuint colour, GLuint depth) {
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  return complete;
}

GLuint makeRenderbuffer(GLenum format, int width, int height) {
  GLuint rb = 0;
  glGenRenderbuffers(1, &rb);
  glBindRenderbuffer(GL_RENDERBUFFER, rb);
  glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
  return rb;
}

}  // namespace

GroundLightMap::~GroundLightMap() {
  release();
  if (patchFramebuffer_) glDeleteFramebuffers(1, &patchFramebuffer_);
  if (patchColour_) glDeleteRenderbuffers(1, &patchColour_);
  if (patchDepth_) glDeleteRenderbuffers(1, &patchDepth_);
}

void GroundLightMap::release() {
  if (still_) glDeleteTextures(1, &still_);
  if (shown_) glDeleteTextures(1, &shown_);
  still_ = shown_ = 0;
  width_ = height_ = 0;
}

bool GroundLightMap::makePatch() {
  patchColour_ = makeRenderbuffer(GL_R8, kPatch, kPatch);
  patchDepth_ = makeRenderbuffer(GL_DEPTH_COMPONENT16, kPatch, kPatch);
  glGenFramebuffers(1, &patchFramebuffer_);
  return attach(patchFramebuffer_, patchColour_, patchDepth_);
}

bool GroundLightMap::fit(const Bounds& receivers) {
  Bounds b = receivers;
  // An empty extent becomes a 2 m box, 4 m with the margins, so the divisions by size_ stay
  // finite.
  if (b.empty()) b.add(Vec3(-1.f)), b.add(Vec3(1.f));
  origin_ = Vec2(b.min.x, b.min.z) - Vec2(1.f);
  size_ = Vec2(b.max.x - b.min.x, b.max.z - b.min.z) + Vec2(2.f);
  groundHeight_ = b.min.y;
  // 60 m gives 600 texels; 300 m would give 3000, so it is held to 2048 and each texel widens to
  // about 0.15 m.
  int width = std::clamp(static_cast<int>(std::ceil(size_.x / kTexel)), 16, kMaxSize);
  int height = std::clamp(static_cast<int>(std::ceil(size_.y / kTexel)), 16, kMaxSize);
  // Height as depth: the top of the highest piece nearest, a metre spare.
  float low = b.min.y - 1.f, high = b.max.y + 1.f;
  Vec2 centre = origin_ + size_ * 0.5f;
  // World x goes to clip x, z to clip y and height to depth: with flat pieces from 0 to 3 m, low
  // is -1 and high is 4, so y = 4 lands at depth -1 (near) and y = -1 at 1 (far).
  topDown_ = Mat4(1.f);
  topDown_[0] = Vec4(2.f / size_.x, 0.f, 0.f, 0.f);
  topDown_[1] = Vec4(0.f, 0.f, -2.f / (high - low), 0.f);
  topDown_[2] = Vec4(0.f, 2.f / size_.y, 0.f, 0.f);
  topDown_[3] = Vec4(-centre.x * 2.f / size_.x, -centre.y * 2.f / size_.y, (high + low) / (high - low), 1.f);
  if (!patchFramebuffer_ && !makePatch()) return false;
  if (width != width_ || height != height_ || !still_) {
    release();
    still_ = makeLayer(width, height);
    shown_ = makeLayer(width, height);
    width_ = width;
    height_ = height;
  }
  // Sunlit until baked (a whole new map is baked over several frames).
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  GLuint clearing = 0;
  glGenFramebuffers(1, &clearing);
  glBindFramebuffer(GL_FRAMEBUFFER, clearing);
  // glClear obeys the scissor box, and one left on could whiten only part of the map.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(1.f, 1.f, 1.f, 1.f);
  for (GLuint layer : {still_, shown_}) {
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, layer, 0);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  glDeleteFramebuffers(1, &clearing);
  return true;
}

bool GroundLightMap::covers(const Bounds& world) const {
  return !world.empty() && world.min.x >= origin_.x && world.min.z >= origin_.y && world.max.x <= origin_.x + size_.x &&
         world.max.z <= origin_.y + size_.y;
}

Vec4 GroundLightMap::rect() const { return Vec4(origin_, 1.f / size_.x, 1.f / size_.y); }

Bounds GroundLightMap::worldOf(const glm::ivec4& texels) const {
  Vec2 texel = size_ / Vec2(static_cast<float>(width_), static_cast<float>(height_));
  Vec2 lo = origin_ + Vec2(texels[0], texels[1]) * texel, hi = lo + Vec2(texels[2], texels[3]) * texel;
  Bounds b;
  // The height range is made huge so that an overlap test against the box turns on x and z.
  b.add(Vec3(lo.x, -1e6f, lo.y));
  b.add(Vec3(hi.x, 1e6f, hi.y));
  return b;
}

// The end column is one past the texel holding the box's maximum. On a 4 m map of 40 texels
// starting at x = -2, x from 0.05 to 0.35 with margin 1 runs from column 19 up to, not including,
// 25: a width of 6. A box off the map clamps to a width or height of 0.
glm::ivec4 GroundLightMap::texelsOf(const Bounds& world, int margin) const {
  auto column = [&](float x) { return static_cast<int>(std::floor((x - origin_.x) / size_.x * width_)); };
  auto row = [&](float z) { return static_cast<int>(std::floor((z - origin_.y) / size_.y * height_)); };
  int x0 = std::clamp(column(world.min.x) - margin, 0, width_),
      x1 = std::clamp(column(world.max.x) + 1 + margin, 0, width_);
  int y0 = std::clamp(row(world.min.z) - margin, 0, height_),
      y1 = std::clamp(row(world.max.z) + 1 + margin, 0, height_);
  return glm::ivec4(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
}

void GroundLightMap::clearTarget(int width, int height) {
  glViewport(0, 0, width, height);
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, width, height);
  glClearColor(1.f, 1.f, 1.f, 1.f);
  // glClear leaves depth alone while depth writes are off, as an earlier pass may have left them.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Keeps the caller's framebuffer in previousFramebuffer_ for endPatch(), so the two calls pair up
// and cannot nest. Neither side of texels may be 0, as the stretch divides by it.
Mat4 GroundLightMap::beginPatch(const glm::ivec4& texels) {
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, patchFramebuffer_);
  clearTarget(texels[2], texels[3]);
  // The patch's share of the map's clip square, stretched over the patch.
  Vec2 map(static_cast<float>(width_), static_cast<float>(height_));
  // Texels 256 to 512 of a 1024-wide map give size 0.25 and centre -0.25, so clip x from -0.5 to 0
  // is stretched to -1 to 1.
  Vec2 size = Vec2(texels[2], texels[3]) / map;
  Vec2 centre = Vec2(texels[0], texels[1]) / map * 2.f - 1.f + size;
  Mat4 stretch(1.f);
  stretch[0][0] = 1.f / size.x;
  stretch[1][1] = 1.f / size.y;
  stretch[3] = Vec4(-centre.x / size.x, -centre.y / size.y, 0.f, 1.f);
  return stretch * topDown_;
}

void GroundLightMap::endPatch(const glm::ivec4& texels, bool still, bool shown) const {
  for (GLuint layer : {still ? still_ : 0u, shown ? shown_ : 0u}) {
    if (!layer) continue;
    glBindTexture(GL_TEXTURE_2D, layer);
    // Reads from the patch framebuffer, so it has to run before the caller's is bound again.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, texels[0], texels[1], 0, 0, texels[2], texels[3]);
  }
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer_));
}

}  // namespace bl::host
