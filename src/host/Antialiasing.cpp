/*
 * Settles one smoothing mode in init(), then wraps the scene drawing: begin() redirects it into a
 * target of this object, and end() hands that target to present(), which copies or filters it into
 * the framebuffer recorded in previous_. A finished picture stays held until the next begin(), so
 * showHeld() can put it out again without drawing the scene. All of it needs a current GL context,
 * and init() has to come before begin().
 */
#include "host/Antialiasing.h"

#include <algorithm>
#include <cstring>

#include "host/SceneShaders.h"

namespace bl::host {

namespace {

struct ModeName {
  const char* name;
  Antialias mode;
};
constexpr ModeName kModes[] = {
    {"auto", Antialias::Auto}, {"off", Antialias::Off}, {"fxaa", Antialias::Fxaa}, {"msaa", Antialias::Msaa}};

}  // namespace

bool antialiasByName(std::string_view name, Antialias& out) {
  for (const auto& m : kModes)
    if (name == m.name) {
      out = m.mode;
      return true;
    }
  return false;
}

const char* antialiasName(Antialias mode) {
  for (const auto& m : kModes)
    if (m.mode == mode) return m.name;
  return "off";
}

bool softwareRasteriser() {
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // The query gives null when no context is current; that counts as hardware.
  if (!renderer) return false;
  for (const char* name : {"llvmpipe", "softpipe", "swrast", "SwiftShader"})
    if (std::strstr(renderer, name)) return true;
  return false;
}

Antialiasing::~Antialiasing() {
  // Zero means the FXAA pass was never set up, so no GL call is made.
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

bool Antialiasing::init(Antialias wanted, std::string& error, std::string& note) {
  mode_ = wanted;
  if (mode_ == Antialias::Auto) {
#ifdef __EMSCRIPTEN__
    mode_ = Antialias::Fxaa;
#else
    mode_ = softwareRasteriser() ? Antialias::Off : Antialias::Msaa;
#endif
  }
  if (mode_ == Antialias::Msaa) {
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    if (most >= 2) {
      // The smaller of the two counts wins: a limit of 2 gives 2 samples, a limit of 8 gives 4.
      target_ = std::make_unique<RenderTarget>(RenderTarget::Format{std::min<int>(kSamples, most), false});
      return true;
    }
    note = "antialiasing: no multisampling here; FXAA instead";
    mode_ = Antialias::Fxaa;
  }
  if (mode_ == Antialias::Fxaa) {
    target_ = std::make_unique<RenderTarget>(RenderTarget::Format{0, true});
    if (!fxaa_.build("fxaa", shaders::kFxaaVertex, shaders::kFxaaFragment, error)) return false;
    fxaa_.use();
    // A sampler uniform stays with its program, so unit 0 is set once here; present() binds the
    // scene texture to that unit.
    glUniform1i(fxaa_.uniform("uScene"), 0);
    texel_ = fxaa_.uniform("uTexel");
    glGenVertexArrays(1, &emptyVao_);
  }
  return true;
}

bool Antialiasing::begin(int width, int height, bool keep) {
  active_ = false;
  // The target is about to be drawn over, so the old picture stops counting even if this call then
  // returns false.
  holding_ = false;
  if (!target_ && keep && !kept_) kept_ = std::make_unique<RenderTarget>(RenderTarget::Format{0, false});
  // Without `keep`, Off draws directly even when kept_ exists from an earlier call.
  RenderTarget* target = (target_ || keep) ? own() : nullptr;
  if (!target || !target->resize(width, height)) return false;
  // Has to be read before bind() replaces the binding, or present() would draw the target into
  // itself.
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous_);
  target->bind();
  active_ = true;
  return true;
}

void Antialiasing::end() {
  if (!active_) return;
  active_ = false;
  present(*own());
  holding_ = true;
}

bool Antialiasing::holds(int width, int height) const {
  const RenderTarget* target = own();
  return holding_ && target && target->width() == width && target->height() == height;
}

void Antialiasing::showHeld() {
  if (!holding_) return;
  // Read afresh, since another framebuffer may be bound now than at begin().
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous_);
  present(*own());
}

void Antialiasing::present(RenderTarget& from) {
  const int w = from.width(), h = from.height();
  if (mode_ != Antialias::Fxaa) {
    // Multisampled: resolved by the blit; one sample: copied.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from.framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(previous_));
    // Both rectangles are the same size, as a multisample resolve requires, so nothing is scaled.
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous_));
    glViewport(0, 0, w, h);
    return;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous_));
  glViewport(0, 0, w, h);
  // Any of these could drop or tint pixels of the full-screen triangle. They stay off afterwards.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  fxaa_.use();
  glUniform2f(texel_, 1.f / static_cast<float>(w), 1.f / static_cast<float>(h));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, from.colourTexture());
  glBindVertexArray(emptyVao_);
  drawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
}

}  // namespace bl::host
