#pragma once
// A button: pressed by pointer/touch (the UI system's hit test), a script, or
// a key. Its bindings call named operations of behaviours with an optional
// int/float/string argument; code can add listeners too.
#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Reflect.h"
#include "platform/Ref.h"

namespace bl {

struct ButtonBinding {
  Ref<Object> target;  // the object holding the behaviour
  std::string op;      // the operation name
  OpArg arg;           // passed to it
};

class Button : public Component {
 public:
  bool interactable() const { return interactable_; }
  void setInteractable(bool on) { interactable_ = on; }

  std::vector<ButtonBinding> onClick;
  void addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }

  // Runs the bindings (in order) then the listeners. The UI system calls it
  // for a press that hits this button while it is active, enabled and
  // interactable.
  void click();

 protected:
  bool interactable_ = true;
  std::vector<std::function<void()>> listeners_;
};

}  // namespace bl
