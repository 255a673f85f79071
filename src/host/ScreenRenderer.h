#pragma once
// Everything drawn for one frame, in order: the 3D pass of the scene, the
// on-screen driving controls, the scene's UI canvases, then the house ads'
// placeholders on top. Owns the GPU resources (font, textures, shaders) for
// the life of the GL context it was made in. A 3D scene that stands still
// (a paused game behind its panel) is drawn once and its picture shown
// again under the UI until anything in view changes.
#include <functional>
#include <memory>
#include <string>

#include "host/Antialiasing.h"
#include "host/FontAtlas.h"
#include "host/MaterialTextures.h"
#include "host/SceneRenderer.h"
#include "host/TextureCache.h"
#include "host/UiPainter.h"

namespace bl {
class Engine;
}

namespace bl::host {

class UiDrawer;

class ScreenRenderer {
 public:
  ScreenRenderer(std::string contentRoot, std::function<void(const std::string&)> log,
                 Antialias antialias = Antialias::Auto);
  ~ScreenRenderer();
  // Needs a current GL context; false with the reason when a shader or the
  // shadow target cannot be made. A missing font is logged and only costs text.
  bool init(std::string& error);

  // Draws the engine's current scene into the bound framebuffer.
  void draw(Engine& engine, int width, int height);

  SceneRenderer& scene() { return *scene_; }
  // Draw calls of the last draw().
  int lastDrawCalls() const { return lastDrawCalls_; }
  // Vertices the last draw() fed to the GL (indices x instances).
  int lastVertices() const { return lastVertices_; }
  // Whether the last draw() showed the scene's picture kept from an earlier
  // frame, nothing in it having changed, instead of drawing it again.
  bool sceneKept() const { return sceneKept_; }
  // The smoothing settled on at init() ("auto" resolved).
  Antialias antialias() const { return antialiasing_.mode(); }

 private:
  std::function<void(const std::string&)> log_;
  Antialias wantedAntialias_;
  Antialiasing antialiasing_;
  FontAtlas font_;
  std::unique_ptr<TextureCache> textures_;              // the UI's
  std::unique_ptr<MaterialTextures> materialTextures_;  // the 3D pass's
  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<UiPainter> painter_;
  std::unique_ptr<UiDrawer> ui_;
  int lastDrawCalls_ = 0;
  int lastVertices_ = 0;
  bool sceneKept_ = false;
};

// Where content/ is: $BAYLINE_CONTENT_DIR, else the source tree's.
std::string defaultContentRoot();

}  // namespace bl::host
