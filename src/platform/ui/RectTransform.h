#pragma once
// The rectangle of a UI object inside its parent's rectangle. The anchors
// (fractions of the parent, 0..1 each way) fix the corners that follow the
// parent; sizeDelta adds to the anchored span (the plain size when both
// anchors coincide); the pivot (fractions of this rectangle) is the point
// placed at anchoredPosition from the anchors' reference point. Canvas
// units; origin bottom-left, y up. The object's local scale scales the
// rectangle about its pivot.
//
// A screen held upright may place the object elsewhere: each field given
// in `portrait` replaces its landscape value while the canvas is taller
// than wide (a row of cards stacked, a grid with fewer columns).
//
// Rectangles keep inside the safe area (clear of notches, rounded corners
// and system bars): an object lays itself out in the part of its parent's
// rectangle that lies in the safe area, unless it ignores the safe area
// (backdrops and dimming panels that should reach the screen's edges; their
// own children keep to the safe area again).
#include <optional>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ui/UiRect.h"

namespace bl {

class RectTransform final : public Component {
 public:
  struct Placement {
    std::optional<Vec2> anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    bool operator==(const Placement&) const = default;
  };

  Vec2 anchorMin{0.5f};
  Vec2 anchorMax{0.5f};
  Vec2 pivot{0.5f};
  Vec2 anchoredPosition{0.f};
  Vec2 sizeDelta{100.f};
  Placement portrait;
  bool ignoreSafeArea = false;

  // Places this rectangle inside `parent` (canvas units), with the portrait
  // placement when `upright`.
  UiRect layoutIn(const UiRect& parent, bool upright = false) const;

  // Hides this object and closes the gap it leaves in its row: the siblings
  // standing on its line (the same anchors, pivot and height, active or
  // not) move sideways so that what is left of the row is centred where the
  // whole row was, in each orientation. For a button a platform does not
  // offer.
  void hideFromRow();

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
