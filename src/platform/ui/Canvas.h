#pragma once
// The root of a screen's UI. Widgets are laid out in reference pixels and
// the whole canvas scales with the window: the scale blends (in log space)
// the width ratio and the height ratio by matchWidthOrHeight (0: follow
// the width, 1: follow the height), so a layout made for 16:9 keeps its
// proportions on 4:3 and on a tall phone. A window taller than wide
// (a phone held upright) turns the reference: its width and height swap,
// and so do the roles of the match, so matchWidthOrHeight 1 follows the
// shorter side of the screen in both orientations (the canvas is always
// as many units across its shorter side as the reference's shorter side).
// Canvas units have their origin at the bottom-left, y up.
#include "platform/Component.h"
#include "platform/Math.h"

namespace bl {

class Canvas final : public Component {
 public:
  Vec2 referenceResolution{1280.f, 720.f};
  float matchWidthOrHeight = 1.f;
  // Canvases with a higher order draw (and take touches) above the others;
  // on a tie the later one in the scene is on top.
  int32_t sortOrder = 0;

  // Window pixels per canvas unit, for a window of `window` pixels.
  float scaleFor(Vec2 window) const;
  // The canvas size in canvas units for that window.
  Vec2 sizeFor(Vec2 window) const { return window / scaleFor(window); }
  // Whether a window of this shape shows the portrait layout.
  static bool portrait(Vec2 window) { return window.y > window.x; }

  std::string validate() const override;
};

}  // namespace bl
