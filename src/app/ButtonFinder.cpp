/*
 * Resolves the button a script names against the live scene. Every usable button is gathered once,
 * depth first, and up to four passes then run over that same list, each with its own test. A later
 * test decides only when no button in the whole scene passed an earlier one, so the passes must
 * not be merged into one loop.
 */
#include "app/ButtonFinder.h"

#include <cerrno>
#include <cstdlib>

#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace bl {

// A button that fails the test is skipped, but its object's children are still visited, so a
// usable button below a disabled one is found.
void ButtonFinder::collect(const Object& object, std::vector<Button*>& out) {
  for (const auto& c : object.components())
    if (auto* button = dynamic_cast<Button*>(c.get()); button && button->isActiveAndEnabled() && button->interactable())
      out.push_back(button);
  for (const auto& child : object.children()) collect(*child, out);
}

bool ButtonFinder::labelReads(const Object& object, std::string_view text) {
  for (const auto& c : object.components())
    if (auto* label = dynamic_cast<Text*>(c.get()); label && label->text() == text) return true;
  for (const auto& child : object.children())
    if (labelReads(*child, text)) return true;
  return false;
}

bool ButtonFinder::argMatches(const OpArg& bound, const std::string& written) {
  if (auto* s = std::get_if<std::string>(&bound)) return *s == written;
  if (std::holds_alternative<std::monostate>(bound)) return written.empty();
  errno = 0;
  char* end = nullptr;
  double number = std::strtod(written.c_str(), &end);
  if (written.empty() || *end != '\0' || errno == ERANGE) return false;
  // Compared as double, so 2.5 does not pass for the int 2.
  if (auto* i = std::get_if<int>(&bound)) return number == static_cast<double>(*i);
  // Narrowed to float first: 0.1 read as a double differs from 0.1f, and a bound 0.1f would not
  // match.
  return static_cast<float>(number) == std::get<float>(bound);
}

Button* ButtonFinder::find(const Scene& scene, std::string_view target, const std::optional<std::string>& arg) {
  std::vector<Button*> buttons;
  for (const auto& root : scene.roots()) collect(*root, buttons);
  for (Button* b : buttons)
    if (b->object().path() == target) return b;
  for (Button* b : buttons)
    for (const auto& binding : b->onClick)
      if (auto* name = std::get_if<std::string>(&binding.arg); name && *name == target) return b;
  for (Button* b : buttons)
    for (const auto& binding : b->onClick)
      if (binding.op == target && (!arg || argMatches(binding.arg, *arg))) return b;
  for (Button* b : buttons)
    if (labelReads(b->object(), target)) return b;
  return nullptr;
}

}  // namespace bl
