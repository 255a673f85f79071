#pragma once
// A UI image: sprite, colour, and a fill amount 0..1 (horizontal, vertical
// or radial) for bars and rings. Horizontal fills from the left, vertical
// from the bottom, radial clockwise from the top. An image marked
// raycastTarget catches touches: a panel over buttons blocks them.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ui/UiRect.h"

namespace bl {

class Sprite;

class Image final : public Component {
 public:
  enum class FillMethod { None, Horizontal, Vertical, Radial };

  Sprite* sprite = nullptr;
  Vec4 color{1.f};
  FillMethod fillMethod = FillMethod::None;
  bool raycastTarget = false;

  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float amount);  // clamped to 0..1; NaN reads as 0

  // The part of `full` that is drawn: the whole of it for None and Radial.
  UiRect filledRect(const UiRect& full) const;
  // Degrees of the radial sweep (clockwise from the top); 360 unless radial.
  float filledDegrees() const;

 protected:
  float fillAmount_ = 1.f;
};

}  // namespace bl
