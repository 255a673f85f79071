/*
 * Finds the on-screen button that a Back or Confirm shortcut stands for. findShortcutButton()
 * walks the UI elements, buttonMeans() gathers the names tied to each button, and nameMeans()
 * judges each name against the word lists.
 */
#include "host/ButtonShortcuts.h"

#include <cctype>
#include <string>
#include <variant>

#include "platform/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

namespace bl::host {
namespace {

// Names of the game's back, pause and resume buttons ("Back_M", "CS_Back",
// "BackTolevels", ...) contain "back"; these are the others.
constexpr std::string_view kBackNames[] = {"Pause", "Paused", "Resume", "Close", "No"};
constexpr std::string_view kConfirmNames[] = {"OkObj",  "OK",  "Ok",       "Play",  "Next",
                                              "Select", "Yes", "Continue", "Start", "NextToGp"};

bool containsBack(std::string_view name) {
  std::string lower;
  // tolower() is undefined for negative values, which a plain char can hold.
  for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower.find("back") != std::string::npos;
}

// The click bindings count too: a button with a neutral name whose binding passes "Resume" still
// means Back.
bool buttonMeans(const Button& button, Shortcut which) {
  if (nameMeans(button.object().name(), which)) return true;
  for (const ButtonBinding& b : button.onClick) {
    if (nameMeans(b.op, which)) return true;
    if (auto* s = std::get_if<std::string>(&b.arg); s && nameMeans(*s, which)) return true;
  }
  return false;
}

}  // namespace

bool nameMeans(std::string_view name, Shortcut which) {
  if (name.empty()) return false;
  if (which == Shortcut::Back) {
    if (containsBack(name)) return true;
    for (std::string_view n : kBackNames)
      if (n == name) return true;
    return false;
  }
  // Confirm names match whole and by case: "Play" counts, "play" and "PlayAgain" do not.
  for (std::string_view n : kConfirmNames)
    if (n == name) return true;
  return false;
}

Button* findShortcutButton(const UiSystem& ui, Shortcut which) {
  const auto& elements = ui.elements();
  // Runs from the last element to the first, so the later of two matches wins.
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    Button* button = it->button;
    if (!button || !button->clickable() || !buttonMeans(*button, which)) continue;
    // A button covered at its centre by something else is passed over, and the search goes on.
    if (ui.hitTest(it->windowRect.center()) == button) return button;
  }
  return nullptr;
}

}  // namespace bl::host
