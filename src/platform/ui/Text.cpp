// UI text labels: the string, size, colour and alignment the host draws.
#include "platform/ui/Text.h"

#include "platform/Reflect.h"
#include "platform/ui/NamedEnum.h"

namespace bl {

const std::string& Text::shown() const {
  if (!upperCase) return text_;
  // Copied afresh on each call, so a new text or a flipped upperCase needs no invalidation.
  upper_.assign(text_);
  // Bytes outside a..z stay as they are, so multi-byte UTF-8 characters survive: "é1b" becomes
  // "é1B".
  for (char& c : upper_)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper_;
}

BL_REGISTER_CLASS(Text, [](auto& c) {
  c.custom(
      "text", "string",
      [](Component& comp, const Value& v, LoadContext&) -> std::string {
        // A bare number is refused, not converted, and the label keeps its text.
        if (!v.isString()) return codec::expected("a string", v);
        static_cast<Text&>(comp).setText(v.asString());
        return {};
      },
      [](const Component& comp) { return Value(static_cast<const Text&>(comp).text()); });
  c.field("fontSize", &Text::fontSize);
  c.field("color", &Text::color);
  // Names match by exact case: "center" is refused.
  enumField(c, "align", &Text::align,
            {{"Left", Text::Align::Left}, {"Center", Text::Align::Center}, {"Right", Text::Align::Right}});
  c.field("upperCase", &Text::upperCase);
});

}  // namespace bl
