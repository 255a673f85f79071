#pragma once
// What the host draws, without any GPU state: the cameras, lights and
// renderers that are active and enabled, and the choice of the camera shown.
#include <vector>

#include "platform/EngineSystem.h"

namespace bl {

class Camera;
class Environment;
class Light;
class Renderer;

class RenderModel : public EngineSystem {
 public:
  // The active, enabled camera of highest depth; of equal depths the one
  // enabled last. Null when no camera is on.
  Camera* shownCamera() const;
  // The light enabled last, or null.
  Light* mainLight() const { return lights_.empty() ? nullptr : lights_.back(); }
  // The environment enabled last, or null.
  Environment* environment() const { return environments_.empty() ? nullptr : environments_.back(); }

  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<Renderer*>& renderers() const { return renderers_; }

  void added(Camera& c);
  void removed(Camera& c);
  void added(Light& l);
  void removed(Light& l);
  void added(Renderer& r);
  void removed(Renderer& r);
  void added(Environment& e);
  void removed(Environment& e);

 private:
  friend class Camera;
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<Renderer*> renderers_;
  std::vector<Environment*> environments_;
  uint64_t nextEnabledOrder_ = 1;
};

}  // namespace bl
