// Loads the scene a button names.
#include "frontend/SceneButton.h"

#include "platform/Engine.h"

namespace bl {

void SceneButton::LoadScene(std::string sceneName) { engine().loadScene(sceneName); }

BL_REGISTER_CLASS(SceneButton, [](auto& c) { c.op("LoadScene", &SceneButton::LoadScene); });

}  // namespace bl
