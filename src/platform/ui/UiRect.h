#pragma once
// An axis-aligned rectangle of the UI: canvas units (origin bottom-left,
// y up) inside the canvas, window pixels (origin top-left, y down) once
// handed to the host.
#include "platform/Math.h"

namespace bl {

struct UiRect {
  Vec2 min{0.f};
  Vec2 max{0.f};

  Vec2 size() const { return max - min; }
  Vec2 center() const { return (min + max) * 0.5f; }
  // Edges count as inside, so a touch on a button's border still hits it.
  bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

}  // namespace bl
