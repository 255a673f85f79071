#include "host/ScreenRenderer.h"

#include <cstdlib>

#include "host/UiDrawer.h"
#include "platform/Engine.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderModel.h"

namespace bl::host {

std::string defaultContentRoot() {
  if (const char* env = std::getenv("BAYLINE_CONTENT_DIR"); env && *env) return env;
  return std::string(BAYLINE_SOURCE_DIR) + "/content";
}

ScreenRenderer::ScreenRenderer(std::string contentRoot, std::function<void(const std::string&)> log,
                               Antialias antialias)
    : log_(std::move(log)), wantedAntialias_(antialias) {
  materialTextures_ = std::make_unique<MaterialTextures>(contentRoot, &font_, log_);
  textures_ = std::make_unique<TextureCache>(std::move(contentRoot), &font_, log_);
}

ScreenRenderer::~ScreenRenderer() = default;

bool ScreenRenderer::init(std::string& error) {
  std::string fontFile = FontAtlas::findFontFile(), fontError;
  if (fontFile.empty()) fontError = "DejaVuSans.ttf not found (install fonts-dejavu-core or set BAYLINE_FONT)";
  if (fontError.empty()) font_.load(fontFile, fontError);
  if (!fontError.empty() && log_) log_("font: " + fontError + "; text is not drawn");
  scene_ = std::make_unique<SceneRenderer>(*materialTextures_, log_);
  if (!scene_->init(error)) return false;
  std::string note;
  if (!antialiasing_.init(wantedAntialias_, error, note)) return false;
  if (!note.empty() && log_) log_(note);
  painter_ = std::make_unique<UiPainter>(font_);
  if (!painter_->init(error)) return false;
  ui_ = std::make_unique<UiDrawer>(*painter_, *textures_, log_);
  return true;
}

void ScreenRenderer::draw(Engine& engine, int width, int height) {
  drawStats() = DrawStats{};
  // The 3D pass into the smoothing's own target when it has one; the UI
  // after, straight onto the screen. A scene that stands still (behind a
  // paused game's panel, say) is drawn once and its picture shown again:
  // a frame that is the same as the one before, or that follows a kept one
  // (the still scene's shadows just finished, say), goes into a target that
  // keeps its picture.
  bool same = scene_->prepare(&engine.system<RenderModel>(), &engine.system<ParticleSystem>(), engine.activeScene(),
                              width, height);
  const bool wasKept = sceneKept_;
  sceneKept_ = same && antialiasing_.holds(width, height);
  if (sceneKept_) {
    scene_->submitBackground();
    antialiasing_.showHeld();
  } else {
    antialiasing_.begin(width, height, same || wasKept);
    scene_->submit();
    antialiasing_.end();
  }
  ui_->draw(engine, width, height);
  lastDrawCalls_ = drawStats().drawCalls;
  lastVertices_ = drawStats().vertices;
}

}  // namespace bl::host
