#pragma once
// Keys and pad buttons that stand for on-screen buttons: Escape (pad B)
// presses the screen's pause or back button, Enter (pad A) its confirm
// button, where the screen has one the player could tap right now.
#include <string_view>

namespace bl {
class Button;
class UiSystem;
}  // namespace bl

namespace bl::host {

enum class Shortcut { Back, Confirm };

// The topmost button, among those a tap at their centre would press, whose
// button name (the string it passes), operation or object name means
// `which`. Null when none does. Needs a current layout.
Button* findShortcutButton(const UiSystem& ui, Shortcut which);
// Whether a button name means `which` ("Pause", "BackToLS", "OkObj", ...).
bool nameMeans(std::string_view name, Shortcut which);

}  // namespace bl::host
