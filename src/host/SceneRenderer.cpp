/*
 * Draws the 3D scene in two steps: prepare() works the frame out and submit() sends it to GL.
 * prepare() updates the batches, fills the uniform block, culls and sorts the draw calls and plans
 * shadows and particles, all in members that submit() reads, so the order is fixed. submit()
 * records what it drew; when the next prepare() comes to the same result it returns true, and
 * submitBackground() can then stand in for submit() while the old picture stays. draw() always
 * does both steps.
 */
#include "host/SceneRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "host/ColorSpace.h"
#include "host/MaterialTextures.h"
#include "host/SceneShaders.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Model.h"
#include "platform/render/RenderModel.h"
#include "platform/render/Renderer.h"

namespace bl::host {
namespace {

// The order matters: it also indexes primitives_, and resolve() takes 1 to be the plane.
constexpr const char* kPrimitiveNames[4] = {"box", "plane", "cylinder", "sphere"};

int primitiveIndex(const std::string& mesh) {
  for (int i = 0; i < 4; ++i)
    if (mesh == kPrimitiveNames[i]) return i;
  return -1;
}

// Lit pieces wholly this far from the eye draw without shadows or
// highlights, and models with their simpler far triangles (metres).
constexpr float kDistantMetres = 35.f;

// Clamping the eye into the box gives the box's nearest point: with x from 2 to 5 and the eye at 0
// that is 2. An eye inside gives 0, so a large piece stays near as long as one part of it is.
float nearestDistance(const Vec3& eye, const Bounds& b) { return glm::distance(eye, glm::clamp(eye, b.min, b.max)); }

// The look of a scene without a Light or an Environment: a clear day.
const Vec3 kDefaultToSun = glm::normalize(Vec3(0.45f, 0.8f, -0.35f));
const Vec4 kDefaultSun{0.97f, 0.95f, 0.9f, 1.f};

}  // namespace

// Tells the batcher which shapes a Renderer stands for: each part of its loaded model, or else one
// of the primitives by name. Being nested, it can reach the owner's model cache and buffers.
// Returning false means that there is nothing to draw.
class SceneRenderer::Pieces : public PieceResolver {
 public:
  explicit Pieces(SceneRenderer& owner) : owner_(owner) {}
  bool resolve(const Renderer& renderer, std::vector<PieceShape>& out) override {
    const Object& object = renderer.object();
    if (const Model* model = renderer.loadedModel()) {
      const auto& parts = owner_.models_.parts(model->shared(), renderer.modelNode());
      for (const auto& part : parts)
        out.push_back(PieceShape{
            &part->mesh, &part->gpu, part->boundsMin, part->boundsMax,
            part->material >= 0 ? model->data().materials[static_cast<size_t>(part->material)].get() : nullptr});
      return !parts.empty();
    }
    int primitive = primitiveIndex(renderer.mesh);
    if (primitive < 0) {
      owner_.logOnce("renderer on '" + object.path() + "': no mesh named '" + renderer.mesh + "'; not drawn");
      return false;
    }
    if (!renderer.drawnMaterial()) owner_.logOnce("renderer on '" + object.path() + "' has no material; drawn grey");
    Vec3 lo(-0.5f), hi(0.5f);
    // The primitives fill a unit cube about the origin, but the plane has no height, and its box
    // must not claim any.
    if (primitive == 1) lo.y = hi.y = 0.f;  // the plane
    out.push_back(
        PieceShape{primitiveMesh(kPrimitiveNames[primitive]), &owner_.primitives_[primitive], lo, hi, nullptr});
    return true;
  }

 private:
  SceneRenderer& owner_;
};

// looks_ keeps a reference to textures, so they have to outlive this renderer. Pieces only stores
// its reference to the owner, so it can be made while the owner is still being built.
SceneRenderer::SceneRenderer(MaterialTextures& textures, std::function<void(const std::string&)> log)
    : textures_(textures), log_(std::move(log)), looks_(textures), pieces_(std::make_unique<Pieces>(*this)) {}

SceneRenderer::~SceneRenderer() {
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

bool SceneRenderer::init(std::string& error) {
  if (!programs_.init(error) || !shadows_.init(error)) return false;
  identity_.init();
  particles_.init();
  for (int i = 0; i < 4; ++i) primitives_[i].upload(*primitiveMesh(kPrimitiveNames[i]));
  // A core profile refuses to draw without a vertex array bound, even when the shader makes its
  // own vertices, as for the sky and the sun.
  glGenVertexArrays(1, &emptyVao_);
  return true;
}

// Inverts the camera's placement directly: a rotation's inverse is its transpose, so the axes
// become rows, and the last column brings the eye to the origin. glm indexes [column][row]. With
// an unturned eye at z 5, a point at z 8 lands at -8 + 5 = -3, three units in front.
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

// insert() says whether the text is new, so a complaint raised every frame is logged once. The
// whole text is the key: the same fault on another object is another message.
void SceneRenderer::logOnce(const std::string& message) {
  if (logged_.insert(message).second && log_) log_(message);
}

void SceneRenderer::fillFrame(const RenderModel& model, const Camera& camera, const Mat4& viewProjection,
                              const Vec3& eye) {
  SceneUniforms::Block& b = block_;
  b.viewProjection = viewProjection;
  b.inverseViewProjection = glm::inverse(viewProjection);
  b.camera = Vec4(eye, 1.f);
  Vec3 toSun = kDefaultToSun;
  Vec3 sun = linearFromSrgb(Vec3(kDefaultSun));
  Vec3 ambient = linearFromSrgb(Vec3(0.42f, 0.46f, 0.55f));
  const Light* light = model.mainLight();
  if (light) {
    Vec3 direction = light->direction();
    // A direction too short to normalize would give NaN, so the default one stays.
    if (glm::length(direction) > 1e-4f) toSun = -glm::normalize(direction);
    // Intensity scales the colour after its conversion, so 2 means twice the linear light.
    sun = linearFromSrgb(Vec3(light->color)) * light->intensity;
    ambient = linearFromSrgb(Vec3(light->ambient));
  }
  b.toSun = Vec4(toSun, 0.f);
  b.sunColor = Vec4(sun, 1.f);
  float sunSize = 1.6f;
  if (const Environment* env = model.environment()) {
    // With an Environment its sky and ground ambient are used, and the light's own ambient is left
    // out.
    b.skyAmbient = Vec4(linearFromSrgb(Vec3(env->ambientSky)), 1.f);
    b.groundAmbient = Vec4(linearFromSrgb(Vec3(env->ambientGround)), 1.f);
    b.zenith = Vec4(linearFromSrgb(Vec3(env->skyColor)), 1.f);
    b.horizon = Vec4(linearFromSrgb(Vec3(env->horizonColor)), 1.f);
    b.ground = Vec4(linearFromSrgb(Vec3(env->groundColor)), 1.f);
    b.fogColor = Vec4(linearFromSrgb(Vec3(env->fogColor)), env->fogColor.a);
    b.fog = Vec4(env->fogStart, 1.f / (env->fogEnd - env->fogStart), 0.f, 0.f);
    sunSize = env->sunSize;
  } else {
    // The camera's clear colour as the sky, fog only near the far plane.
    Vec3 clear(camera.clearColor);
    Vec3 horizon = glm::mix(clear, Vec3(1.f), 0.45f);
    b.skyAmbient = Vec4(ambient, 1.f);
    b.groundAmbient = Vec4(ambient * 0.55f, 1.f);
    b.zenith = Vec4(linearFromSrgb(clear * 0.85f), 1.f);
    b.horizon = Vec4(linearFromSrgb(horizon), 1.f);
    b.ground = Vec4(linearFromSrgb(horizon * 0.6f), 1.f);
    b.fogColor = Vec4(Vec3(b.horizon), 1.f);
    float far = std::max(camera.farPlane, 1.f);
    // A start and one over the length: with a far plane of 100, fog begins at 35 and spans 65, so
    // it is complete at 100.
    b.fog = Vec4(far * 0.35f, 1.f / (far * 0.65f), 0.f, 0.f);
  }
  // The glow reaches eight times the disc's radius, at least six degrees.
  float disc = glm::radians(std::clamp(sunSize, 0.f, 10.f));
  // A size of 1.6 degrees glows out to 12.8; a size of 0.5 would reach only 4, so the floor of 6
  // holds. It also keeps the tangent divided by below from being zero.
  float glow = std::max(disc * 8.f, glm::radians(6.f));
  // w is the switch that drawSky() tests: a size of zero or less means no sun.
  b.sun = Vec4(std::cos(disc), std::cos(glow), std::tan(disc) / std::tan(glow), sunSize > 0.f ? 1.f : 0.f);
  const Quat& turn = camera.object().rotation();
  b.cameraRight = Vec4(turn * kRight, 0.f);
  b.cameraUp = Vec4(turn * kUp, 0.f);
}

// Builds the frame's call lists from the batcher. Chunks of batches become calls directly,
// see-through pieces get an instance and a call each, and the other pieces wait in pending_ for
// emitPieces(). The counts of batches, singles and see-through pieces include those out of view.
void SceneRenderer::collect(const Mat4& viewProjection, const Vec3& eye) {
  opaque_.clear();
  transparent_.clear();
  pending_.clear();
  for (const StaticBatcher::Batch& batch : batcher_.batches()) {
    if (batch.members.empty()) continue;
    ++frame_.batches;
    // Chunks in view next to each other in the batch's buffer, of one
    // variant and distance (near or far), go out as one call at the
    // distance of the nearest. Far chunks draw their simpler triangles.
    size_t run = SIZE_MAX;
    bool runFar = false;
    for (const StaticBatcher::Chunk& chunk : batch.chunks) {
      // A chunk may hold far triangles alone (theirs are cut by their own
      // middles), or full ones alone.
      if (chunk.empty() && chunk.farIndexCount == 0) continue;
      if (!boxVisible(viewProjection, chunk.bounds)) {
        // A hidden chunk ends the run: a call draws one unbroken range of indices, and going on
        // past this chunk would draw it too.
        run = SIZE_MAX;
        continue;
      }
      bool distant = nearestDistance(eye, chunk.bounds) > kDistantMetres;
      auto variant = static_cast<uint8_t>(ScenePrograms::asBatch(looks_[batch.look].variant(batch.flat, distant)));
      // Sorting goes by the centre, while the near or far choice goes by the nearest point, so a
      // chunk reaching close to the eye keeps its shadows.
      float distance = glm::distance(eye, chunk.bounds.centre());
      const uint32_t first = distant ? chunk.farFirstIndex : chunk.firstIndex;
      const uint32_t count = distant ? chunk.farIndexCount : chunk.indexCount;
      if (count == 0) continue;
      if (run != SIZE_MAX && opaque_[run].variant == variant && runFar == distant) {
        opaque_[run].indexCount += count;
        opaque_[run].distance = std::min(opaque_[run].distance, distance);
        continue;
      }
      run = opaque_.size();
      runFar = distant;
      // The zeros are the instance start and count: batch vertices are in the world already and
      // need no instance data. Flat batches get a false front flag, which the sort below puts
      // last.
      opaque_.push_back(DrawCall{&batch.mesh, 0, 0, batch.look, variant, !batch.flat, distance, first, count});
    }
  }
  const auto& tracks = batcher_.tracks();
  for (uint32_t ti = 0; ti < tracks.size(); ++ti) {
    const StaticBatcher::Track& t = tracks[ti];
    for (uint32_t pi = 0; pi < t.pieces.size(); ++pi) {
      const StaticBatcher::Piece& p = t.pieces[pi];
      if (StaticBatcher::batched(p)) continue;
      (p.blend ? frame_.transparent : frame_.singles)++;
      if (!boxVisible(viewProjection, p.bounds)) continue;
      bool flat = p.flat && p.inStatic;
      const bool distant = nearestDistance(eye, p.bounds) > kDistantMetres;
      auto variant = static_cast<uint8_t>(looks_[p.look].variant(flat, distant));
      float distance = glm::distance(eye, p.bounds.centre());
      if (p.blend) {
        // Each see-through piece is a call of one instance, because blending needs them in order
        // of distance and a shared call would tie several together.
        transparent_.push_back(DrawCall{p.shape.gpu,
                                        stream_.push(InstanceData{t.world, p.color, t.normal, p.uvTransform, p.layer}),
                                        1, p.look, variant, true, distance});
        continue;
      }
      uint64_t key = static_cast<uint64_t>(variant) << 60 | static_cast<uint64_t>(p.look) << 44 |
                     static_cast<uint64_t>(distant) << 43 |
                     ((reinterpret_cast<uintptr_t>(p.shape.gpu) >> 4) & ((1ull << 43) - 1));
      pending_.push_back(PendingPiece{key, p.shape.gpu, ti, pi, p.look, variant, !flat, distance, distant});
    }
  }
  // Appended before the sort, so that these calls and the batches are ordered together.
  emitPieces(pending_, batcher_, stream_, opaque_);
  // Near to far, flat pieces last: what covers the ground is drawn before
  // it, so the hidden ground is never shaded.
  std::sort(opaque_.begin(), opaque_.end(), [](const DrawCall& a, const DrawCall& b) {
    return a.front != b.front ? a.front : a.distance < b.distance;
  });
  std::sort(transparent_.begin(), transparent_.end(),
            [](const DrawCall& a, const DrawCall& b) { return a.distance > b.distance; });
}

// Draws a list in the order given, changing only the state that differs from the call before.
// Culling is switched on first so that the tracked value is true whatever ran earlier; it may be
// left off at the end.
void SceneRenderer::drawCalls(const std::vector<DrawCall>& calls, bool blend) {
  int variant = -1, look = -1;
  bool culling = true;
  glEnable(GL_CULL_FACE);
  for (const DrawCall& call : calls) {
    const ScenePrograms::Surface* program = programs_.surface(call.variant);
    if (!program) {
      // A variant the driver refuses loses its own pieces only; the rest of the frame still draws.
      logOnce(programs_.error());
      continue;
    }
    const ScenePrograms::Surface& surface = *program;
    if (call.variant != variant) {
      surface.program.use();
      variant = call.variant;
      // Uniform values belong to a program, so after a switch they are sent again even when the
      // look is the same.
      look = -1;
    }
    if (call.look != look) {
      look = call.look;
      const Look& l = looks_[call.look];
      glUniform4f(surface.surface, l.metallic, l.roughness, l.alphaCutoff, 0.f);
      glUniform3fv(surface.emissive, 1, &l.emissive[0]);
      // Two-sided surfaces show their back; see-through ones never do, or
      // a closed see-through shape would blend twice.
      bool cull = !l.doubleSided || blend;
      if (cull != culling) {
        culling = cull;
        cull ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
      }
    }
    stream_.draw(call);
  }
}

void SceneRenderer::drawSky() {
  // After the opaque geometry, at the far plane with the depth test on: only
  // the pixels nothing covers are shaded.
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  // The sky's depth equals the cleared depth, and GL_LESS would reject it.
  glDepthFunc(GL_LEQUAL);
  programs_.sky().use();
  glBindVertexArray(emptyVao_);
  // Two triangles for each cell of the grid; the shader makes the positions, as the bound vertex
  // array is empty.
  drawArrays(GL_TRIANGLES, 0, 6 * shaders::kSkyRows * shaders::kSkyColumns);
  // The sun where nothing stands in front of it, added over the sky.
  if (block_.sun.w > 0.f && block_.toSun.y > -0.2f) {
    // toSun has length 1, so the limit of -0.2 lets the sun draw until it is about 11.5 degrees
    // below the horizon.
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    programs_.sun().use();
    drawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisable(GL_BLEND);
  }
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
}

namespace {

template <class T>
bool sameBytes(const std::vector<T>& a, const std::vector<T>& b) {
  // Compares raw bytes, so 0 and -0 differ, as does any padding; that can cost a redraw but cannot
  // hide a change. Empty vectors are settled first because their data() may be null, which memcmp
  // does not allow.
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

}  // namespace

void SceneRenderer::draw(const RenderModel* model, const ParticleSystem* particles, const Scene* scene, int width,
                         int height) {
  prepare(model, particles, scene, width, height);
  submit();
}

// Returns true when the result matches what submit() last drew. Without a camera, or with an empty
// size, it returns false early with only the clear colour worked out.
bool SceneRenderer::prepare(const RenderModel* model, const ParticleSystem* particles, const Scene* scene, int width,
                            int height) {
  using Clock = std::chrono::steady_clock;
  prepared_ = Prepared{};
  prepared_.start = Clock::now();
  prepared_.callsBefore = drawStats().drawCalls;
  prepared_.width = width;
  prepared_.height = height;
  frame_ = FrameInfo{};
  if (scene != lastScene_) {
    // Batches hold looks by number, so the two are cleared together: an old number would point at
    // another look once the table fills again.
    batcher_.clear();
    looks_.clear();
    shadows_.reset();
    lastScene_ = scene;
    record_.valid = false;
  }
  const Camera* camera = model ? model->shownCamera() : nullptr;
  prepared_.clear = camera ? camera->clearColor : Vec4(0.1f, 0.12f, 0.16f, 1.f);
  if (!camera || width <= 0 || height <= 0) return false;
  // Set only after the size check, so submit() treats an empty size like a missing camera and just
  // clears.
  frame_.hadCamera = true;
  batcher_.update(*model, *pieces_, looks_, identity_.buffer());

  const Object& eyeObject = camera->object();
  Vec3 eye = eyeObject.position();
  Mat4 view = viewMatrix(eye, eyeObject.rotation());
  float aspect = static_cast<float>(width) / static_cast<float>(height);
  Mat4 projection = glm::perspective(glm::radians(camera->fieldOfView), aspect, camera->nearPlane, camera->farPlane);
  Mat4 viewProjection = projection * view;

  // The order counts: collect() fills the stream emptied here, plan() needs the sun direction that
  // fillFrame() stored, and fill() has to finish the block before sameAsDrawn() compares it.
  stream_.clear();
  fillFrame(*model, *camera, viewProjection, eye);
  collect(viewProjection, eye);
  shadows_.plan(batcher_, Vec3(block_.toSun), viewProjection, eye, stream_);
  shadows_.fill(block_);
  frame_.particles = particles ? particles_.prepare(*particles, eye, eyeObject.rotation() * kForward) : 0;
  // Last frame's quads would otherwise stay in the list and be compared and recorded as if they
  // were still there.
  if (!particles) particles_.clear();
  prepared_.eye = eye;
  frame_.opaqueCalls = static_cast<int>(opaque_.size());
  prepared_.built = Clock::now();
  return sameAsDrawn();
}

// The block, the instances and the calls have to match exactly, and the still shadows must have no
// change waiting; only particles are allowed a small drift. One difference is enough for a redraw.
bool SceneRenderer::sameAsDrawn() const {
  const Record& r = record_;
  return r.valid && r.width == prepared_.width && r.height == prepared_.height && r.rebuilds == batcher_.rebuilds() &&
         r.settled == shadows_.settled() && !shadows_.changesStill() &&
         std::memcmp(&r.block, &block_, sizeof block_) == 0 && sameBytes(r.instances, stream_.data()) &&
         r.opaque == opaque_ && r.transparent == transparent_ && r.moving == shadows_.movingCalls() &&
         particles_.looksLike(r.particles, prepared_.eye);
}

void SceneRenderer::record() {
  // Assigned: the record's buffers keep their capacity, so a steady frame
  // allocates nothing.
  Record& r = record_;
  // A frame without a camera was only a clear, which no later scene may be taken to match.
  r.valid = frame_.hadCamera;
  r.width = prepared_.width;
  r.height = prepared_.height;
  r.rebuilds = batcher_.rebuilds();
  r.settled = shadows_.settled();
  r.block = block_;
  r.instances = stream_.data();
  r.opaque = opaque_;
  r.transparent = transparent_;
  r.moving = shadows_.movingCalls();
  r.particles = particles_.instances();
}

// The shadow passes draw with the block and the instances, so both are uploaded before render().
void SceneRenderer::uploadAndShadows(bool pictureKept) {
  uniforms_.upload(block_, ScenePrograms::kFrameBinding);
  stream_.upload();
  shadows_.render(batcher_, programs_, stream_, pictureKept);
  frame_.shadows = shadows_.stats();
}

// Leaves the same GL state whichever passes ran. The depth mask goes back on because glClear obeys
// it: left off, a later depth clear would do nothing.
void SceneRenderer::leaveState() {
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(0);
}

// For a frame whose picture is kept: uploads and shadow work go on, but no scene is drawn. Nothing
// is recorded either, so the next prepare() is still compared with the picture on show.
void SceneRenderer::submitBackground() {
  if (!frame_.hadCamera) return;
  uploadAndShadows(true);
  leaveState();
  frame_.drawCalls = drawStats().drawCalls - prepared_.callsBefore;
}

void SceneRenderer::submit() {
  using Clock = std::chrono::steady_clock;
  const int width = prepared_.width, height = prepared_.height;
  glViewport(0, 0, width, height);
  record();
  if (!frame_.hadCamera) {
    const Vec4& clear = prepared_.clear;
    glClearColor(clear.r, clear.g, clear.b, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  uploadAndShadows(false);

  // Set again because shadow passes draw into maps of their own size.
  glViewport(0, 0, width, height);
  // The sky fills every pixel the geometry leaves, so only depth is cleared.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  shadows_.bind();
  glActiveTexture(GL_TEXTURE0 + ScenePrograms::kBaseUnit);
  glBindTexture(GL_TEXTURE_2D_ARRAY, textures_.texture());
  const int verticesBefore = drawStats().vertices;
  drawCalls(opaque_, false);
  frame_.opaqueVertices = drawStats().vertices - verticesBefore;
  drawSky();
  // See-through surfaces far to near, then the effects' particles over
  // them, neither writing depth.
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  if (!transparent_.empty()) {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawCalls(transparent_, true);
  }
  if (frame_.particles > 0) {
    // drawCalls() ends with culling on for see-through pieces, and particle quads should show
    // whichever way they wind.
    glDisable(GL_CULL_FACE);
    particles_.draw(programs_);
  }
  leaveState();
  frame_.drawCalls = drawStats().drawCalls - prepared_.callsBefore;
  const auto done = Clock::now();
  // Building ends before the comparison in prepare(), so that and any wait between the two calls
  // count as submitting.
  frame_.buildMicros = std::chrono::duration<double, std::micro>(prepared_.built - prepared_.start).count();
  frame_.submitMicros = std::chrono::duration<double, std::micro>(done - prepared_.built).count();
}

}  // namespace bl::host
