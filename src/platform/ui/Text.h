#pragma once
// A UI text label.
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace bl {

class Text : public Component {
 public:
  enum class Align { Left, Center, Right };

  const std::string& text() const { return text_; }
  void setText(std::string text) { text_ = std::move(text); }
  float fontSize = 32.f;  // reference-canvas pixels
  Vec4 color{1.f};
  Align align = Align::Center;

 protected:
  std::string text_;
};

}  // namespace bl
