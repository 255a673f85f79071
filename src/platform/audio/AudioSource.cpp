// Sound sources: play, stop and one-shots, kept in the audio model so that
// the global pause holds them and the output only has to follow.
#include "platform/audio/AudioSource.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/Reflect.h"
#include "platform/audio/AudioSystem.h"

namespace bl {

namespace {

float unitVolume(float v) { return std::isnan(v) ? 0.f : glm::clamp(v, 0.f, 1.f); }

}  // namespace

void AudioSource::play() {
  if (!isActiveAndEnabled()) {
    engine().log("audio source " + object().path() + " is inactive or disabled and cannot play");
    return;
  }
  auto& audio = engine().system<AudioSystem>();
  if (playing_) audio.stopped(*this);
  playing_ = clip != nullptr;
  time_ = 0.f;
  if (playing_) audio.started(*this);
}

void AudioSource::stop() {
  stopClip();
  engine().system<AudioSystem>().cutOneShots(*this);
}

void AudioSource::stopClip() {
  bool was = playing_;
  playing_ = false;
  time_ = 0.f;
  if (was) engine().system<AudioSystem>().stopped(*this);
}

void AudioSource::playOneShot(AudioClip* shot, float volumeScale) {
  if (!shot || !isActiveAndEnabled()) return;
  engine().system<AudioSystem>().queueOneShot(*this, *shot, unitVolume(volume) * unitVolume(volumeScale));
}

bool AudioSource::isPlaying() const { return playing_; }

void AudioSource::onEnabled() {
  engine().system<AudioSystem>().added(*this);
  if (playOnAwake) play();
}

void AudioSource::onDisabled() {
  // A click on a button that leaves the scene is still heard to its end.
  engine().system<AudioSystem>().releaseOneShots(*this);
  stopClip();
  engine().system<AudioSystem>().removed(*this);
}

BL_REGISTER_CLASS(AudioSource, [](auto& c) {
  c.field("clip", &AudioSource::clip);
  c.field("volume", &AudioSource::volume);
  c.field("pitch", &AudioSource::pitch);
  c.field("loop", &AudioSource::loop);
  c.field("playOnAwake", &AudioSource::playOnAwake);
  c.op("Play", &AudioSource::play);
  c.op("Stop", &AudioSource::stop);
});

}  // namespace bl
