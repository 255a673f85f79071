#pragma once
// The ears of the scene (on the camera, usually). Its volume scales
// everything heard; the last one enabled wins when a scene has several.
#include "platform/Component.h"

namespace bl {

class AudioListener : public Component {
 public:
  float volume = 1.f;  // 0..1

  std::string validate() const override;

 protected:
  void onEnabled() override;
  void onDisabled() override;
};

}  // namespace bl
