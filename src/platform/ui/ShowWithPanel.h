#pragma once
// Shows one widget while the panel that carries this is shown: a heading
// that several panels share (the pause and failure panels' one title) sits
// once in the canvas, drawn over them, and comes and goes with them. While
// any panel that shares it is shown it stays; the last one hidden takes it
// away.
#include "platform/Component.h"
#include "platform/Ref.h"

namespace bl {

class ShowWithPanel final : public Component {
 public:
  Ref<Object> shown;

 protected:
  void onEnabled() override;
  void onDisabled() override;
};

}  // namespace bl
