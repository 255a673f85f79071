// Keeps every source's playing state and place in its clip, applies the
// global pause, and hands the frame's sounds to the output.
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"

namespace bl {

// Advances the clock of each playing source and forwards its start, stop and updates to the
// current output. Sources join and leave through added() and removed(), while started() and
// stopped() reach the output at once. One-shots take a slower path: they wait in oneShots_ until
// afterLateUpdate() or the start of a pause hands them over. Swapping the output replays the
// current state into the new one, which works because time_ is kept here and not in the output.
BL_REGISTER_SYSTEM(AudioSystem, SystemOrder::Audio);

namespace {

template <class T>
void eraseValue(std::vector<T*>& v, T* x) {
  v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

}  // namespace

void AudioSystem::setOutput(AudioOutput* output) {
  for (AudioSource* s : sources_)
    if (s->playing_) output_->stopSource(*s);
  // output_ is never null because silent_ stands in, so the other methods call it without a check.
  output_ = output ? output : &silent_;
  output_->setPaused(paused_);
  // -1 lies outside the clamped 0..1 range, so the next afterLateUpdate() sees a difference and
  // sends the volume to the new output.
  masterVolume_ = -1.f;
  for (AudioSource* s : sources_)
    if (s->playing_) output_->startSource(*s, s->time_);
}

void AudioSystem::setPaused(bool paused) {
  if (paused == paused_) return;
  // Must run before the pause reaches the output, so that sounds queued earlier in the frame are
  // handed over while it is still running.
  if (paused) flushOneShots();
  paused_ = paused;
  output_->setPaused(paused);
}

void AudioSystem::added(AudioSource& source) { sources_.push_back(&source); }
void AudioSystem::removed(AudioSource& source) { eraseValue(sources_, &source); }
void AudioSystem::started(AudioSource& source) { output_->startSource(source, source.time_); }
void AudioSystem::stopped(AudioSource& source) { output_->stopSource(source); }
void AudioSystem::added(AudioListener& listener) { listeners_.push_back(&listener); }
void AudioSystem::removed(AudioListener& listener) { eraseValue(listeners_, &listener); }

void AudioSystem::queueOneShot(const AudioSource& source, const AudioClip& clip, float volume) {
  if (paused_) return;
  oneShots_.push_back(OneShot{&clip, volume, &source});
}

void AudioSystem::cutOneShots(const AudioSource& source) {
  std::erase_if(oneShots_, [&](const OneShot& s) { return s.source == &source; });
  output_->stopOneShots(source);
}

void AudioSystem::releaseOneShots(const AudioSource& source) {
  // The queued sound stays but forgets its source, so the later flush passes null and not a
  // pointer to a source that has gone.
  for (OneShot& s : oneShots_)
    if (s.source == &source) s.source = nullptr;
  output_->releaseOneShots(source);
}

void AudioSystem::flushOneShots() {
  for (const OneShot& s : oneShots_) output_->playOneShot(s.source, *s.clip, s.volume);
  oneShots_.clear();
}

void AudioSystem::afterLateUpdate() {
  // The listener added last wins; with none, the volume is full.
  float master = listener() ? glm::clamp(listener()->volume, 0.f, 1.f) : 1.f;
  if (master != masterVolume_) {
    masterVolume_ = master;
    output_->setMasterVolume(master);
  }
  flushOneShots();
  if (paused_) return;
  // Real seconds: the time scale freezes the game, not its music.
  float dt = engine().time().unscaledDeltaTime();
  for (AudioSource* s : sources_) {
    if (!s->playing_) continue;
    float length = s->clip ? s->clip->lengthSeconds : 0.f;
    // A pitch that is zero, negative or not finite holds the clock still; the source remains
    // playing.
    float pitch = std::isfinite(s->pitch) && s->pitch > 0.f ? s->pitch : 0.f;
    s->time_ += dt * pitch;
    if (length > 0.f && s->time_ >= length) {
      if (s->loop) {
        // The remainder is kept so the loop doesn't drift: in a 10 s clip, 10.3 becomes 0.3, and a
        // long frame reaching 25 becomes 5.
        s->time_ = std::fmod(s->time_, length);
      } else {
        s->playing_ = false;
        s->time_ = 0.f;
        output_->stopSource(*s);
        continue;
      }
    }
    output_->updateSource(*s);
  }
}

}  // namespace bl
