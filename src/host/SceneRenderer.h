#pragma once
// The 3D pass: the scene's renderers seen from its shown camera, under one
// sun with a shadow map, over a sky gradient. Still geometry is batched by
// look (StaticBatcher), so a level costs a few dozen draw calls whatever its
// object count.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "host/GpuMesh.h"
#include "host/ModelMeshes.h"
#include "host/ShaderProgram.h"
#include "host/ShadowMap.h"
#include "host/StaticBatcher.h"
#include "platform/Math.h"

namespace bl {
class Scene;
class Camera;
class RenderModel;
class Renderer;
}  // namespace bl

namespace bl::host {

class TextureCache;

// The sun and the ambient light: the scene's main Light when it has one,
// else this daylight set-up.
struct Lighting {
  Vec3 toSun = glm::normalize(Vec3(0.45f, 0.8f, -0.35f));
  Vec3 sunColor{0.95f, 0.92f, 0.85f};
  Vec3 skyAmbient{0.42f, 0.46f, 0.55f};
  Vec3 groundAmbient{0.25f, 0.24f, 0.22f};
};

class SceneRenderer {
 public:
  struct FrameInfo {
    bool hadCamera = false;
    int batches = 0;
    int singles = 0;
    int transparent = 0;
  };

  SceneRenderer(TextureCache& textures, std::function<void(const std::string&)> log);
  ~SceneRenderer();
  bool init(std::string& error);

  // Draws what `model` holds (null: only a clear colour) into the bound
  // framebuffer of width x height pixels. `scene` only tells scene changes
  // apart (batches are dropped with their scene).
  void draw(const RenderModel* model, const Scene* scene, int width, int height);
  const FrameInfo& lastFrame() const { return frame_; }
  const StaticBatcher& batcher() const { return batcher_; }
  // The light used when the scene has none.
  Lighting& defaultLighting() { return defaultLighting_; }
  // View matrix of a camera object at `eye` with orientation `rotation`:
  // the engine's left-handed axes (+Z forward) into OpenGL's eye space.
  static Mat4 viewMatrix(const Vec3& eye, const Quat& rotation);

 private:
  void collect(const RenderModel& model);
  void collectModel(const Renderer& renderer, const Mat4& world, bool underPhysics);
  void drawItems(const ShaderProgram& program, const std::vector<const DrawItem*>& items, bool lit);
  void drawBatches(const ShaderProgram& program, bool lit, const Mat4& viewProjection);
  void bindLook(const ShaderProgram& program, const MaterialLook& look, const Vec4& tint);
  void logOnce(const std::string& message);

  TextureCache& textures_;
  std::function<void(const std::string&)> log_;
  std::set<std::string> logged_;
  ShaderProgram lit_, depth_, sky_;
  GLuint emptyVao_ = 0;
  GpuMesh primitives_[4];
  ModelMeshes models_;
  ShadowMap shadow_;
  StaticBatcher batcher_;
  Lighting defaultLighting_;
  std::vector<DrawItem> opaque_, transparent_;
  const Scene* lastScene_ = nullptr;
  FrameInfo frame_;
};

}  // namespace bl::host
