#pragma once
// The rectangle of a UI object inside its parent's rectangle. The anchors
// (fractions of the parent, 0..1 each way) fix the corners that follow the
// parent; sizeDelta adds to the anchored span (the plain size when both
// anchors coincide); the pivot (fractions of this rectangle) is the point
// placed at anchoredPosition from the anchors' reference point. Canvas
// units; origin bottom-left, y up. The object's local scale scales the
// rectangle about its pivot.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ui/UiRect.h"

namespace bl {

class RectTransform final : public Component {
 public:
  Vec2 anchorMin{0.5f};
  Vec2 anchorMax{0.5f};
  Vec2 pivot{0.5f};
  Vec2 anchoredPosition{0.f};
  Vec2 sizeDelta{100.f};

  // Places this rectangle inside `parent` (canvas units).
  UiRect layoutIn(const UiRect& parent) const;

  // Results of the UI system's last layout: canvas units, and window pixels
  // (origin top-left) for the host to draw.
  const UiRect& rect() const { return rect_; }
  const UiRect& windowRect() const { return windowRect_; }

 private:
  friend class UiSystem;
  UiRect rect_;
  UiRect windowRect_;
};

}  // namespace bl
