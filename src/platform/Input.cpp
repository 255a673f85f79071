#include "platform/Input.h"

namespace bl {

void Input::beginFrame() {
  pointerDown_ = false;
  pointerUp_ = false;
  viewPressed_ = false;
}

void Input::setPointer(Vec2 position, bool held) {
  // Edges accumulate until the frame ends, so a press and release inside one
  // frame still reads as both.
  if (held && !pointerHeld_) pointerDown_ = true;
  if (!held && pointerHeld_) pointerUp_ = true;
  pointerHeld_ = held;
  pointerPosition_ = position;
}

}  // namespace bl
