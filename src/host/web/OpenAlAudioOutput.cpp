/*
 * Plays sounds through one OpenAL context, which stays null until open() succeeds; playback calls
 * do nothing without it. Long-lived sources each own an OpenAL source in a map keyed by address,
 * while one-shots share a fixed ring of voices made in open(). Both take their samples from one
 * buffer cache keyed by clip file. Two independent flags, paused and suspended, are combined in
 * applyPause() and also checked whenever a sound starts.
 */
#include "host/web/OpenAlAudioOutput.h"

#include <algorithm>
#include <cmath>

#include "host/web/SoundFile.h"
#include "platform/audio/AudioSource.h"

namespace bl::host::web {
namespace {

// std::clamp lets NaN through because every comparison with it is false, so the values are
// filtered here first.
float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

// OpenAL refuses a pitch of 0 or below; the model's range is 0..4.
float alPitch(float pitch) { return std::clamp(finiteOr(pitch, 1.f), 0.01f, 4.f); }
// Volume can only attenuate: 1.5 plays at 1, and a non-finite volume also plays at 1.
float alGain(float volume) { return std::clamp(finiteOr(volume, 1.f), 0.f, 1.f); }

}  // namespace

OpenAlAudioOutput::OpenAlAudioOutput(std::string contentRoot, std::function<void(const std::string&)> log)
    : contentRoot_(std::move(contentRoot)), log_(std::move(log)) {}

OpenAlAudioOutput::~OpenAlAudioOutput() {
  // Without a context no OpenAL object was ever made, and open() has already closed the device.
  if (!context_) return;
  // Sources go before buffers, because OpenAL refuses to delete a buffer still attached to a
  // source.
  for (auto& [source, id] : sources_) alDeleteSources(1, &id);
  alDeleteSources(kOneShotVoices, oneShots_.data());
  for (auto& [file, buffer] : buffers_)
    if (buffer) alDeleteBuffers(1, &buffer);
  // A context must not be current when it is destroyed, and the device can close only after its
  // contexts are gone.
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
}

bool OpenAlAudioOutput::open() {
  device_ = alcOpenDevice(nullptr);
  context_ = device_ ? alcCreateContext(device_, nullptr) : nullptr;
  // Covers both a missing device and a failed context; only the second leaves a device to close.
  if (!context_) {
    if (log_) log_("audio: the browser gives no audio output; the game plays silent");
    if (device_) alcCloseDevice(device_);
    device_ = nullptr;
    return false;
  }
  alcMakeContextCurrent(context_);
  alGenSources(kOneShotVoices, oneShots_.data());
  return true;
}

// Failures are cached as 0 too, so a bad clip is read and logged once rather than at every play.
ALuint OpenAlAudioOutput::bufferFor(const AudioClip& clip) {
  if (auto it = buffers_.find(clip.file); it != buffers_.end()) return it->second;
  ALuint buffer = 0;
  // Refuses absolute paths and any name containing "..", even inside a longer name such as
  // "a..b.ogg".
  if (clip.file.empty() || clip.file.front() == '/' || clip.file.find("..") != std::string::npos) {
    if (log_) log_("audio: clip '" + clip.name() + "' has no file inside content/ ('" + clip.file + "')");
  } else {
    SoundFile sound;
    std::string error;
    if (sound.load(contentRoot_ + "/" + clip.file, error)) {
      alGenBuffers(1, &buffer);
      // The size is in bytes: 1000 stereo frames are 2000 samples, or 4000 bytes.
      alBufferData(buffer, sound.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, sound.samples.data(),
                   static_cast<ALsizei>(sound.samples.size() * sizeof(int16_t)), sound.rate);
      if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        buffer = 0;
        error = "OpenAL refused the samples of " + clip.file;
      }
    }
    if (!buffer && log_) log_("audio: " + error);
  }
  buffers_.emplace(clip.file, buffer);
  return buffer;
}

void OpenAlAudioOutput::startSource(const AudioSource& source, float fromSeconds) {
  // Restarting replaces the old voice, and a source whose clip is now missing or unplayable falls
  // silent.
  stopSource(source);
  if (!context_ || !source.clip) return;
  ALuint buffer = bufferFor(*source.clip);
  if (!buffer) return;
  ALuint id = 0;
  alGenSources(1, &id);
  if (alGetError() != AL_NO_ERROR) return;  // no voice left: this source stays unheard
  alSourcei(id, AL_BUFFER, static_cast<ALint>(buffer));
  // Relative to the listener at the default zero position, so distance does not change the
  // loudness.
  alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
  // The entry must exist before updateSource(), which finds the voice through this map.
  sources_[&source] = id;
  updateSource(source);
  alSourcef(id, AL_SEC_OFFSET, std::max(0.f, finiteOr(fromSeconds, 0.f)));
  // Paused sources are started and held at once, so they keep their place.
  alSourcePlay(id);
  if (paused_ || suspended_) alSourcePause(id);
}

// A voice that has played to its end keeps its entry until this call or the destructor removes it.
void OpenAlAudioOutput::stopSource(const AudioSource& source) {
  auto it = sources_.find(&source);
  if (it == sources_.end()) return;
  alSourceStop(it->second);
  alDeleteSources(1, &it->second);
  sources_.erase(it);
}

void OpenAlAudioOutput::updateSource(const AudioSource& source) {
  auto it = sources_.find(&source);
  if (it == sources_.end()) return;
  alSourcef(it->second, AL_PITCH, alPitch(source.pitch));
  alSourcef(it->second, AL_GAIN, alGain(source.volume));
  alSourcei(it->second, AL_LOOPING, source.loop ? AL_TRUE : AL_FALSE);
}

// A one-shot asked for while held is dropped, not queued for later.
void OpenAlAudioOutput::playOneShot(const AudioSource* owner, const AudioClip& clip, float volume) {
  if (!context_ || paused_ || suspended_) return;
  ALuint buffer = bufferFor(clip);
  if (!buffer) return;
  // The voices take turns: the oldest one-shot gives way to a new one.
  ALuint id = oneShots_[nextOneShot_];
  oneShotOwners_[nextOneShot_] = owner;
  nextOneShot_ = (nextOneShot_ + 1) % oneShots_.size();
  // OpenAL rejects a new buffer on a playing source, so the voice is stopped first.
  alSourceStop(id);
  alSourcei(id, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
  alSourcef(id, AL_GAIN, alGain(volume));
  alSourcePlay(id);
}

// Clearing the owner keeps a second call from touching a voice that is no longer this source's.
void OpenAlAudioOutput::stopOneShots(const AudioSource& owner) {
  for (size_t i = 0; i < oneShotOwners_.size(); ++i)
    if (oneShotOwners_[i] == &owner) {
      if (context_) alSourceStop(oneShots_[i]);
      oneShotOwners_[i] = nullptr;
    }
}

// Forgets the owner but lets its sounds ring out. The stored pointers are only compared, so a
// stale one could match a new source at the same address.
void OpenAlAudioOutput::releaseOneShots(const AudioSource& owner) {
  for (const AudioSource*& o : oneShotOwners_)
    if (o == &owner) o = nullptr;
}

// Clearing one flag resumes nothing while the other is set. The state check keeps finished sources
// from starting over on resume: they are AL_STOPPED, not AL_PAUSED.
void OpenAlAudioOutput::applyPause() {
  if (!context_) return;
  const bool hold = paused_ || suspended_;
  for (auto& [source, id] : sources_) {
    ALint state = 0;
    alGetSourcei(id, AL_SOURCE_STATE, &state);
    if (hold && state == AL_PLAYING) alSourcePause(id);
    else if (!hold && state == AL_PAUSED) alSourcePlay(id);
  }
  // One-shots are cut rather than held, so they do not come back on resume.
  if (hold)
    for (ALuint id : oneShots_) alSourceStop(id);
}

void OpenAlAudioOutput::setPaused(bool paused) {
  paused_ = paused;
  applyPause();
}

void OpenAlAudioOutput::setSuspended(bool suspended) {
  suspended_ = suspended;
  applyPause();
}

void OpenAlAudioOutput::setMasterVolume(float volume) {
  if (context_) alListenerf(AL_GAIN, alGain(volume));
}

}  // namespace bl::host::web
