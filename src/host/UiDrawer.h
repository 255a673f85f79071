#pragma once
// The UI pass: the on-screen driving controls of the current control
// scheme, then every laid-out canvas element over them (images with their
// sprite shape, colour and fill; labels; buttons in their normal, pressed
// and disabled looks), then the house ads' banners and interstitial on top:
// an opaque card promoting one of the game's own modes or vehicles, drawn
// with the game's UI shapes and paints, and its close button.
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <unordered_map>

#include "host/TextLayout.h"
#include "host/UiPainter.h"
#include "platform/ads/AdsConfig.h"

namespace bl {
class Engine;
class HouseAds;
class Text;
class DrivingControls;
class UiSystem;
enum class ControlScheme;
}  // namespace bl

namespace bl::host {

class TextureCache;

class UiDrawer {
 public:
  UiDrawer(UiPainter& painter, TextureCache& textures, std::function<void(const std::string&)> log);
  void draw(Engine& engine, int width, int height);

 private:
  void drawCanvases(UiSystem& ui);
  void drawControls(const DrivingControls& controls, ControlScheme scheme, Vec2 screen, const UiRect& safe);
  void drawAds(const HouseAds& ads, Vec2 screen, const UiRect& safe, float scale);
  void drawInterstitial(const HouseAds& ads, Vec2 screen, const UiRect& safe, float scale);
  // The promoted vehicle, side on and facing right, inside `box`.
  void drawVehicle(AdsConfig::Art art, const Vec3& paint, const UiRect& box);
  void logOnce(const std::string& message);
  void dropUnusedLabels();

  UiPainter& painter_;
  TextureCache& textures_;
  std::function<void(const std::string&)> log_;
  std::set<std::string> logged_;
  // Each label's layout, kept while the label is drawn frame after frame.
  struct Label {
    TextLayout layout;
    uint64_t drawn = 0;  // the frame it was last drawn in
  };
  std::unordered_map<const Text*, Label> labels_;
  uint64_t frame_ = 0;
  size_t labelsDrawn_ = 0;
};

}  // namespace bl::host
