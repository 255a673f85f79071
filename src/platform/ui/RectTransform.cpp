// Anchored layout of one UI rectangle inside its parent's.
#include "platform/ui/RectTransform.h"

#include "platform/Object.h"
#include "platform/Reflect.h"

namespace bl {

UiRect RectTransform::layoutIn(const UiRect& parent) const {
  Vec2 span = parent.size();
  Vec2 cornerMin = parent.min + span * anchorMin;
  Vec2 cornerMax = parent.min + span * anchorMax;
  Vec2 size = (cornerMax - cornerMin) + sizeDelta;
  Vec2 scale(object().localScale());
  size *= scale;
  Vec2 pivotAt = cornerMin + (cornerMax - cornerMin) * pivot + anchoredPosition;
  Vec2 min = pivotAt - size * pivot;
  // A negative size (sizeDelta shrinking past the span, or a mirrored scale)
  // still gives a proper rectangle.
  Vec2 max = min + size;
  return UiRect{glm::min(min, max), glm::max(min, max)};
}

BL_REGISTER_CLASS(RectTransform, [](auto& c) {
  c.field("anchorMin", &RectTransform::anchorMin);
  c.field("anchorMax", &RectTransform::anchorMax);
  c.field("pivot", &RectTransform::pivot);
  c.field("anchoredPosition", &RectTransform::anchoredPosition);
  c.field("sizeDelta", &RectTransform::sizeDelta);
});

}  // namespace bl
