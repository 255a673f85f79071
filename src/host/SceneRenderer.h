#pragma once
// The 3D pass: the scene's renderers seen from its shown camera, under one
// sun with soft shadows, over a sky with a sun disc, in the fog of the
// scene's Environment. Still geometry is batched by look (StaticBatcher),
// moving pieces are instanced by mesh and look, opaque draws go near to far
// (ground last) so hidden pixels are not shaded, see-through ones far to
// near after the sky. The frame's values reach every program through one
// uniform buffer. Every GPU object belongs to this renderer: destroying it
// and making another (a lost web context) builds everything again.
#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "host/GpuMesh.h"
#include "host/InstanceStream.h"
#include "host/ModelMeshes.h"
#include "host/ParticleRenderer.h"
#include "host/SceneLooks.h"
#include "host/ScenePrograms.h"
#include "host/SceneShadows.h"
#include "host/SceneUniforms.h"
#include "host/StaticBatcher.h"
#include "platform/Math.h"

namespace bl {
class Scene;
class Camera;
class ParticleSystem;
class RenderModel;
class Renderer;
}  // namespace bl

namespace bl::host {

class MaterialTextures;

class SceneRenderer {
 public:
  struct FrameInfo {
    bool hadCamera = false;
    int batches = 0;      // non-empty batches kept
    int singles = 0;      // opaque pieces drawn on their own
    int transparent = 0;  // see-through pieces
    int particles = 0;    // drawn
    int opaqueCalls = 0;  // of the opaque pass
    int drawCalls = 0;    // of the whole 3D pass, shadows included
    int opaqueVertices = 0;  // fed to the opaque calls (indices x instances)
    // CPU microseconds: working out the frame (batches, draw order,
    // instances, shadow work), then handing it to the GL (the driver's own
    // work on this thread included, not the drawing it queues).
    double buildMicros = 0.0, submitMicros = 0.0;
    SceneShadows::Stats shadows;
  };

  SceneRenderer(MaterialTextures& textures, std::function<void(const std::string&)> log);
  ~SceneRenderer();
  bool init(std::string& error);

  // Draws what `model` holds (null: only a clear colour) and the effects'
  // `particles` (null: none) into the bound framebuffer of width x height
  // pixels. `scene` only tells scene changes apart (batches and shadows are
  // dropped with their scene). The same as prepare() then submit().
  void draw(const RenderModel* model, const ParticleSystem* particles, const Scene* scene, int width, int height);
  // Works out the frame without drawing it (batches, draw order, instances,
  // the shadows' plan). True when its picture is the last frame's: the
  // same size, eye, light, pieces, looks, places and particles, and no
  // shadow of the level's still geometry redrawn. A whole new shadow map
  // being made over frames (a level starting) does not count until it is
  // done: then the next frame differs.
  bool prepare(const RenderModel* model, const ParticleSystem* particles, const Scene* scene, int width, int height);
  // Draws the prepared frame into the bound framebuffer.
  void submit();
  // Only the prepared frame's shadow work, for a frame that shows the last
  // picture again instead of drawing it: a whole new map goes on being made.
  void submitBackground();
  const FrameInfo& lastFrame() const { return frame_; }
  // Whether a whole new shadow map may be drawn over several frames (the
  // window: no frame stalls) or at once (a screenshot shows one frame).
  void setSpreadWork(bool spread) { shadows_.setSpreadWork(spread); }
  const StaticBatcher& batcher() const { return batcher_; }
  // View matrix of a camera object at `eye` with orientation `rotation`:
  // the engine's left-handed axes (+Z forward) into OpenGL's eye space.
  static Mat4 viewMatrix(const Vec3& eye, const Quat& rotation);

 private:
  class Pieces;  // the PieceResolver over primitives and models
  void fillFrame(const RenderModel& model, const Camera& camera, const Mat4& viewProjection, const Vec3& eye);
  void collect(const Mat4& viewProjection, const Vec3& eye);
  void drawCalls(const std::vector<DrawCall>& calls, bool blend);
  void drawSky();
  void logOnce(const std::string& message);
  // Whether the prepared frame's picture is the last drawn one's.
  bool sameAsDrawn() const;
  void record();
  void uploadAndShadows(bool pictureKept);
  // The GL state the UI drawn after the 3D pass expects.
  void leaveState();

  MaterialTextures& textures_;
  std::function<void(const std::string&)> log_;
  std::set<std::string> logged_;
  ScenePrograms programs_;
  SceneUniforms uniforms_;
  SceneUniforms::Block block_;
  IdentityInstance identity_;
  InstanceStream stream_;
  LookTable looks_;
  GpuMesh primitives_[4];
  ModelMeshes models_;
  std::unique_ptr<Pieces> pieces_;
  StaticBatcher batcher_;
  SceneShadows shadows_;
  ParticleRenderer particles_;
  GLuint emptyVao_ = 0;
  std::vector<PendingPiece> pending_;
  std::vector<DrawCall> opaque_, transparent_;
  const Scene* lastScene_ = nullptr;
  FrameInfo frame_;
  // The prepared frame, for submit() (whether it has a camera: frame_).
  struct Prepared {
    Vec4 clear{0.f};
    int width = 0, height = 0;
    Vec3 eye{0.f};
    std::chrono::steady_clock::time_point start, built;
    int callsBefore = 0;
  } prepared_;
  // What the last drawn picture was made of.
  struct Record {
    bool valid = false;
    int width = 0, height = 0;
    int rebuilds = 0;
    bool settled = false;
    SceneUniforms::Block block;
    std::vector<InstanceData> instances;
    std::vector<DrawCall> opaque, transparent, moving;
    std::vector<ParticleRenderer::Instance> particles;
  } record_;
};

}  // namespace bl::host
