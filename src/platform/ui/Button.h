#pragma once
// A button: pressed by pointer/touch (the UI system's hit test), a script, or
// a key. Its bindings call named operations of behaviours with an optional
// int/float/string argument; code can add listeners too. Its look follows
// its state: pressed while a touch that went down on it is held over it,
// disabled while not interactable.
#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"

namespace bl {

class Sprite;

struct ButtonBinding {
  Ref<Object> target;  // the object holding the behaviour
  std::string op;      // the operation name
  OpArg arg;           // passed to it
};

class Button final : public Component {
 public:
  bool interactable() const { return interactable_; }
  void setInteractable(bool on) { interactable_ = on; }
  // Active in the hierarchy, enabled and interactable: what a press needs.
  bool clickable() const { return isActiveAndEnabled() && interactable_; }

  std::vector<ButtonBinding> onClick;
  void addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }

  // Looks: a tint the host multiplies into the button's image colour, and
  // optional sprites that replace the image's sprite.
  Vec4 normalColor{1.f};
  Vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.f};
  Vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  Sprite* pressedSprite = nullptr;
  Sprite* disabledSprite = nullptr;

  bool pressed() const { return pressed_; }
  Vec4 tint() const;
  // The sprite to draw in place of `normal` in the current state.
  Sprite* lookSprite(Sprite* normal) const;

  // Runs the bindings (in order) then the listeners. The UI system calls it
  // for a press that hits this button while it is active, enabled and
  // interactable. A binding whose target is gone or has no such operation
  // is skipped with a log line.
  void click();

 protected:
  void onDisabled() override { pressed_ = false; }

  bool interactable_ = true;
  std::vector<std::function<void()>> listeners_;

 private:
  friend class UiSystem;
  bool pressed_ = false;
};

}  // namespace bl
