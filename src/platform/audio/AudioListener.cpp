// The scene's listener: its volume is the master volume of what is heard.
#include "platform/audio/AudioListener.h"

#include "platform/Engine.h"
#include "platform/Reflect.h"
#include "platform/audio/AudioSystem.h"

namespace bl {

std::string AudioListener::validate() const {
  if (!(volume >= 0.f && volume <= 1.f)) return "volume must lie in 0..1";
  return {};
}

void AudioListener::onEnabled() { engine().system<AudioSystem>().added(*this); }
void AudioListener::onDisabled() { engine().system<AudioSystem>().removed(*this); }

BL_REGISTER_CLASS(AudioListener, [](auto& c) { c.field("volume", &AudioListener::volume); });

}  // namespace bl
