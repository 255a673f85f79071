#pragma once
// A widget placed on its canvas in one call: anchors, pivot, position and
// size, as a scene file gives them.
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/ui/RectTransform.h"

namespace bl::test {

inline RectTransform* place(Object& o, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size) {
  auto* rt = o.addComponent<RectTransform>();
  rt->anchorMin = anchorMin;
  rt->anchorMax = anchorMax;
  rt->pivot = pivot;
  rt->anchoredPosition = position;
  rt->sizeDelta = size;
  return rt;
}

}  // namespace bl::test
