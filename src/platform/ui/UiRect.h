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
  bool contains(const UiRect& r) const {
    return r.min.x >= min.x && r.min.y >= min.y && r.max.x <= max.x && r.max.y <= max.y;
  }
  // Overlap of positive area (rectangles that only touch do not overlap).
  bool overlaps(const UiRect& r) const {
    return min.x < r.max.x && r.min.x < max.x && min.y < r.max.y && r.min.y < max.y;
  }
  // The common part; an empty rectangle (min == max) where there is none.
  UiRect intersect(const UiRect& r) const {
    UiRect out{glm::max(min, r.min), glm::min(max, r.max)};
    return out.min.x < out.max.x && out.min.y < out.max.y ? out : UiRect{out.min, out.min};
  }
  // Grown by `by` on every side (shrunk when negative).
  UiRect inflated(float by) const { return UiRect{min - Vec2(by), max + Vec2(by)}; }
};

// How far in from each screen edge the part of the screen lies that is clear
// of notches, rounded corners and system bars: window pixels.
struct Insets {
  float left = 0.f;
  float top = 0.f;
  float right = 0.f;
  float bottom = 0.f;

  static Insets uniform(float all) { return Insets{all, all, all, all}; }
  // The safe part of a screen of `screen` pixels, origin top-left; the
  // whole screen when the insets leave nothing.
  UiRect safeArea(Vec2 screen) const {
    UiRect r{Vec2(left, top), Vec2(screen.x - right, screen.y - bottom)};
    return r.min.x < r.max.x && r.min.y < r.max.y ? r : UiRect{Vec2(0.f), screen};
  }
  bool operator==(const Insets&) const = default;
};

}  // namespace bl
