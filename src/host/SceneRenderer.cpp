#include "host/SceneRenderer.h"

#include <algorithm>

#include "host/SceneShaders.h"
#include "host/TextureCache.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderModel.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace bl::host {
namespace {

constexpr const char* kPrimitiveNames[4] = {"box", "plane", "cylinder", "sphere"};

int primitiveIndex(const std::string& mesh) {
  for (int i = 0; i < 4; ++i)
    if (mesh == kPrimitiveNames[i]) return i;
  return -1;
}

MaterialLook lookOf(const Material* material) {
  MaterialLook look;
  if (!material) {
    look.color = Vec4(0.8f, 0.8f, 0.8f, 1.f);
    return look;
  }
  look.color = material->color;
  if (material->mainTexture) look.texture = material->mainTexture->source;
  look.offset = material->mainTextureOffset;
  look.scale = material->mainTextureScale;
  look.unlit = material->unlit;
  return look;
}

// Moved by the physics engine: a dynamic body on the object or above it.
bool underPhysics(const Object& object) {
  for (const Object* o = &object; o; o = o->parent())
    if (auto* body = o->getComponent<Rigidbody>(); body && body->enabled() && !body->isKinematic()) return true;
  return false;
}

// Height in metres of the world bounding box of a local box of `size` under
// `world` (a unit primitive's size is 1 x 1 x 1).
float worldHeight(const Mat4& world, const Vec3& size = Vec3(1.f)) {
  // |row y| of the linear part gives the extent along y of a unit cube.
  return std::abs(world[0][1]) * size.x + std::abs(world[1][1]) * size.y + std::abs(world[2][1]) * size.z;
}

// Pieces lower than this cast no shadow (see DrawItem::castsShadow).
constexpr float kFlatHeight = 0.25f;

// Whether a world box can show through `viewProjection`: false only when all
// eight corners lie beyond one clip plane.
bool boxVisible(const Mat4& viewProjection, const Vec3& lo, const Vec3& hi) {
  Vec4 corners[8];
  for (int i = 0; i < 8; ++i)
    corners[i] = viewProjection * Vec4(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z, 1.f);
  for (int axis = 0; axis < 3; ++axis)
    for (float side : {-1.f, 1.f}) {
      bool allOut = true;
      for (const Vec4& c : corners) allOut = allOut && side * c[axis] > c.w;
      if (allOut) return false;
    }
  return true;
}

Lighting lightingOf(const Light& light, const Lighting& fallback) {
  Lighting l = fallback;
  Vec3 direction = light.direction();
  if (glm::length(direction) > 1e-4f) l.toSun = -glm::normalize(direction);
  l.sunColor = Vec3(light.color) * light.intensity;
  l.skyAmbient = Vec3(light.ambient);
  l.groundAmbient = Vec3(light.ambient) * 0.6f;
  return l;
}

}  // namespace

SceneRenderer::SceneRenderer(TextureCache& textures, std::function<void(const std::string&)> log)
    : textures_(textures), log_(std::move(log)) {}

SceneRenderer::~SceneRenderer() {
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

bool SceneRenderer::init(std::string& error) {
  if (!lit_.build("lit", shaders::kLitVertex, shaders::kLitFragment, error) ||
      !depth_.build("depth", shaders::kDepthVertex, shaders::kDepthFragment, error) ||
      !sky_.build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error))
    return false;
  if (!shadow_.init()) {
    error = "the shadow map framebuffer is incomplete";
    return false;
  }
  for (int i = 0; i < 4; ++i) primitives_[i].upload(*primitiveMesh(kPrimitiveNames[i]));
  glGenVertexArrays(1, &emptyVao_);
  return true;
}

Mat4 SceneRenderer::viewMatrix(const Vec3& eye, const Quat& rotation) {
  Vec3 r = rotation * kRight, u = rotation * kUp, f = rotation * kForward;
  Mat4 view(1.f);
  // Rows right, up, -forward: OpenGL looks down -Z, the engine along +Z.
  view[0][0] = r.x, view[1][0] = r.y, view[2][0] = r.z;
  view[0][1] = u.x, view[1][1] = u.y, view[2][1] = u.z;
  view[0][2] = -f.x, view[1][2] = -f.y, view[2][2] = -f.z;
  view[3][0] = -glm::dot(r, eye);
  view[3][1] = -glm::dot(u, eye);
  view[3][2] = glm::dot(f, eye);
  return view;
}

void SceneRenderer::logOnce(const std::string& message) {
  if (logged_.insert(message).second && log_) log_(message);
}

// A model renderer draws one item per material of its node; a material set
// on the renderer draws them all in it.
void SceneRenderer::collectModel(const Renderer& renderer, const Mat4& world, bool physics) {
  const ModelData& data = renderer.loadedModel()->data();
  const Material* replacement = renderer.drawnMaterial();
  const auto& parts = models_.parts(renderer.loadedModel()->shared(), renderer.modelNode());
  for (size_t i = 0; i < parts.size(); ++i) {
    const ModelMeshes::Part& part = *parts[i];
    const Material* material = replacement ? replacement
                               : part.material >= 0 ? data.materials[static_cast<size_t>(part.material)].get()
                                                    : nullptr;
    bool flat = worldHeight(world, part.boundsMax - part.boundsMin) < kFlatHeight;
    DrawItem item{renderer.lifeToken(), static_cast<int>(i), world, lookOf(material), &part.mesh, &part.gpu, physics,
                  !flat};
    (item.look.color.a < 0.999f ? transparent_ : opaque_).push_back(std::move(item));
  }
}

void SceneRenderer::collect(const RenderModel& model) {
  for (const Renderer* renderer : model.renderers()) {
    if (!renderer->isActiveAndEnabled()) continue;
    const Object& object = renderer->object();
    if (renderer->loadedModel()) {
      collectModel(*renderer, object.localToWorld(), underPhysics(object));
      continue;
    }
    int primitive = primitiveIndex(renderer->mesh);
    if (primitive < 0) {
      logOnce("renderer on '" + object.path() + "': no mesh named '" + renderer->mesh + "'; not drawn");
      continue;
    }
    const Material* material = renderer->drawnMaterial();
    if (!material) logOnce("renderer on '" + object.path() + "' has no material; drawn grey");
    Mat4 world = object.localToWorld();
    bool flat = primitive == 1 || worldHeight(world) < kFlatHeight;
    DrawItem item{renderer->lifeToken(), 0, world, lookOf(material), primitiveMesh(kPrimitiveNames[primitive]),
                  &primitives_[primitive], underPhysics(object), !flat};
    (item.look.color.a < 0.999f ? transparent_ : opaque_).push_back(std::move(item));
  }
}

void SceneRenderer::bindLook(const ShaderProgram& program, const MaterialLook& look, const Vec4& tint) {
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, look.texture.empty() ? textures_.white() : textures_.get(look.texture));
  glUniform4f(program.uniform("uUvTransform"), look.scale.x, look.scale.y, look.offset.x, look.offset.y);
  glUniform4fv(program.uniform("uTint"), 1, &tint[0]);
  glUniform1f(program.uniform("uUnlit"), look.unlit ? 1.f : 0.f);
}

void SceneRenderer::drawBatches(const ShaderProgram& program, bool lit, const Mat4& viewProjection) {
  // The depth pass (not lit) draws only the batches that cast shadows.
  const Mat4 identity(1.f);
  const glm::mat3 identity3(1.f);
  glUniformMatrix4fv(program.uniform("uModel"), 1, GL_FALSE, &identity[0][0]);
  if (lit) glUniformMatrix3fv(program.uniform("uNormalMatrix"), 1, GL_FALSE, &identity3[0][0]);
  for (auto& [key, batch] : batcher_.batches()) {
    if (!lit && !key.castsShadow) continue;
    if (!boxVisible(viewProjection, batch.boundsMin, batch.boundsMax)) continue;
    if (lit) bindLook(program, MaterialLook{Vec4(1.f), key.texture, key.offset, key.scale, key.unlit}, Vec4(1.f));
    batch.mesh.draw();
  }
}

void SceneRenderer::drawItems(const ShaderProgram& program, const std::vector<const DrawItem*>& items, bool lit) {
  for (const DrawItem* item : items) {
    if (!lit && !item->castsShadow) continue;
    glUniformMatrix4fv(program.uniform("uModel"), 1, GL_FALSE, &item->world[0][0]);
    if (lit) {
      glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item->world)));
      glUniformMatrix3fv(program.uniform("uNormalMatrix"), 1, GL_FALSE, &normalMatrix[0][0]);
      bindLook(program, item->look, item->look.color);
    }
    item->gpu->draw();
  }
}

void SceneRenderer::draw(const RenderModel* model, const Scene* scene, int width, int height) {
  frame_ = FrameInfo{};
  if (scene != lastScene_) {
    batcher_.clear();
    lastScene_ = scene;
  }
  opaque_.clear();
  transparent_.clear();
  const Camera* camera = model ? model->shownCamera() : nullptr;
  if (camera) collect(*model);
  Lighting lighting = model && model->mainLight() ? lightingOf(*model->mainLight(), defaultLighting_) : defaultLighting_;
  Vec4 clear = camera ? camera->clearColor : Vec4(0.1f, 0.12f, 0.16f, 1.f);
  glViewport(0, 0, width, height);
  glClearColor(clear.r, clear.g, clear.b, 1.f);
  if (!camera || width <= 0 || height <= 0) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  // The sky fills every pixel the geometry leaves, so only depth is cleared.
  glClear(GL_DEPTH_BUFFER_BIT);
  frame_.hadCamera = true;

  std::vector<const DrawItem*> singles;
  batcher_.update(opaque_, singles);
  frame_.batches = static_cast<int>(batcher_.batches().size());
  frame_.singles = static_cast<int>(singles.size());
  frame_.transparent = static_cast<int>(transparent_.size());

  const Object& eye = camera->object();
  Vec3 eyePosition = eye.position();
  Quat eyeRotation = eye.rotation();
  Mat4 view = viewMatrix(eyePosition, eyeRotation);
  float aspect = static_cast<float>(width) / static_cast<float>(height);
  Mat4 projection = glm::perspective(glm::radians(camera->fieldOfView), aspect, camera->nearPlane, camera->farPlane);
  Mat4 viewProjection = projection * view;

  // Shadow pass: a box around the ground a third of the shadow extent ahead.
  Vec3 ahead = eyeRotation * kForward;
  ahead.y = 0.f;
  Vec3 focus = eyePosition + (glm::length(ahead) > 1e-3f ? glm::normalize(ahead) : Vec3(0.f)) * (ShadowMap::kHalfExtent / 3.f);
  focus.y = 0.f;
  shadow_.aim(focus, -lighting.toSun);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  shadow_.beginPass();
  depth_.use();
  glUniformMatrix4fv(depth_.uniform("uLightViewProjection"), 1, GL_FALSE, &shadow_.lightViewProjection()[0][0]);
  drawBatches(depth_, false, shadow_.lightViewProjection());
  drawItems(depth_, singles, false);
  shadow_.endPass();
  glViewport(0, 0, width, height);

  Vec3 zenith = Vec3(clear) * 0.85f;
  Vec3 horizon = glm::mix(Vec3(clear), Vec3(1.f), 0.45f);
  lit_.use();
  glUniformMatrix4fv(lit_.uniform("uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
  glUniformMatrix4fv(lit_.uniform("uLightViewProjection"), 1, GL_FALSE, &shadow_.lightViewProjection()[0][0]);
  glUniform3fv(lit_.uniform("uToLight"), 1, &lighting.toSun[0]);
  glUniform3fv(lit_.uniform("uSunColor"), 1, &lighting.sunColor[0]);
  glUniform3fv(lit_.uniform("uSkyAmbient"), 1, &lighting.skyAmbient[0]);
  glUniform3fv(lit_.uniform("uGroundAmbient"), 1, &lighting.groundAmbient[0]);
  glUniform3fv(lit_.uniform("uCameraPosition"), 1, &eyePosition[0]);
  glUniform3fv(lit_.uniform("uFogColor"), 1, &horizon[0]);
  float fogEnd = std::max(camera->farPlane, 1.f);
  glUniform2f(lit_.uniform("uFogRange"), fogEnd * 0.35f, fogEnd);
  glUniform1i(lit_.uniform("uTexture"), 0);
  glUniform1i(lit_.uniform("uShadow"), 1);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadow_.texture());
  drawBatches(lit_, true, viewProjection);
  drawItems(lit_, singles, true);

  // The sky after the opaque geometry, at the far plane with the depth test
  // on: only the pixels nothing covers are shaded.
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_LEQUAL);
  sky_.use();
  Mat4 inverseViewProjection = glm::inverse(viewProjection);
  glUniformMatrix4fv(sky_.uniform("uInverseViewProjection"), 1, GL_FALSE, &inverseViewProjection[0][0]);
  glUniform3fv(sky_.uniform("uCameraPosition"), 1, &eyePosition[0]);
  glUniform3fv(sky_.uniform("uZenith"), 1, &zenith[0]);
  glUniform3fv(sky_.uniform("uHorizon"), 1, &horizon[0]);
  Vec3 ground = horizon * 0.6f;
  glUniform3fv(sky_.uniform("uGround"), 1, &ground[0]);
  glBindVertexArray(emptyVao_);
  drawArrays(GL_TRIANGLE_STRIP, 0, 2 * (shaders::kSkyRows + 1));
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);


  // See-through surfaces last, far to near, without writing depth.
  if (!transparent_.empty()) {
    std::vector<const DrawItem*> sorted;
    for (const DrawItem& item : transparent_) sorted.push_back(&item);
    auto distance = [&](const DrawItem* item) { return glm::distance(Vec3(item->world[3]), eyePosition); };
    std::sort(sorted.begin(), sorted.end(), [&](auto* a, auto* b) { return distance(a) > distance(b); });
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    // Back faces stay culled: a see-through box would otherwise blend twice
    // (its far side, then its near side).
    glEnable(GL_CULL_FACE);
    // The sky's program is still bound: the lit one keeps this frame's
    // uniforms and only needs binding again.
    lit_.use();
    drawItems(lit_, sorted, true);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(0);
}

}  // namespace bl::host
