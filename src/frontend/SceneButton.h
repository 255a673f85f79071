#pragma once
// Opens another front end by scene name: the "Extras" buttons of the mode
// selection lead to the truck level menu and the tractor menu, which the
// game's modes have no other way into.
#include <string>

#include "platform/Behaviour.h"

namespace bl {

class SceneButton : public Behaviour {
 public:
  // Loads the named scene after this frame (an unknown name is logged by
  // the engine and the screen stays).
  void LoadScene(std::string sceneName);
};

}  // namespace bl
