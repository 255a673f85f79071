#pragma once
// A UI image: sprite, colour, and a fill amount 0..1 (horizontal, vertical
// or radial) for bars and rings.
#include "platform/Component.h"
#include "platform/Math.h"

namespace bl {

class Sprite;

class Image : public Component {
 public:
  enum class FillMethod { None, Horizontal, Vertical, Radial };

  Sprite* sprite = nullptr;
  Vec4 color{1.f};
  FillMethod fillMethod = FillMethod::None;

  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float amount);  // clamped to 0..1

 protected:
  float fillAmount_ = 1.f;
};

}  // namespace bl
