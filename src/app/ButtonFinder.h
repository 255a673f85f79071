#pragma once
// Finds the button a script's `press TARGET [ARG]` means, as a tester would
// point at it: among the active, enabled, interactable buttons (scene order)
// the first whose object path is TARGET; else the first bound with TARGET as
// its button name (the string argument it passes to its screen's
// dispatcher); else the first bound to operation TARGET (with ARG as its
// argument when given); else the first whose label (a Text on the button or
// below it) reads TARGET.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Reflect.h"

namespace bl {

class Button;
class Object;
class Scene;

class ButtonFinder {
 public:
  static Button* find(const Scene& scene, std::string_view target, const std::optional<std::string>& arg);
  // Whether a binding's argument is what the script wrote ("2" matches the
  // int 2 and the float 2.0; text matches a string exactly).
  static bool argMatches(const OpArg& bound, const std::string& written);

 private:
  static void collect(const Object& object, std::vector<Button*>& out);
  static bool labelReads(const Object& object, std::string_view text);
};

}  // namespace bl
