#pragma once
// A UI text label. A heading may be drawn in capitals whatever its text
// holds (upperCase): the behaviours keep writing their messages as they
// are, and every heading reads in one case style.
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
  bool upperCase = false;

  // What is drawn: the text, in capitals when upperCase (ASCII letters).
  // Valid until the next call or text change; read every frame, so it
  // reuses one buffer instead of allocating.
  const std::string& shown() const;

 protected:
  std::string text_;
  mutable std::string upper_;
};

}  // namespace bl
