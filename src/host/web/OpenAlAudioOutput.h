#pragma once
// Makes the audio model heard in the browser through OpenAL (Web Audio
// underneath). Each playing source gets an OpenAL source whose pitch and
// gain follow the model's; one-shots take the next free voice of a small
// pool, each voice remembering the source that asked for it so that
// source's stop can cut it. Clips are decoded once, on first use, into
// OpenAL buffers.
//
// Browsers start audio suspended until the player touches the page; the
// page resumes the context on the first touch or key, and nothing here
// waits for it.
#include <AL/al.h>
#include <AL/alc.h>

#include <array>
#include <functional>
#include <map>
#include <string>

#include "platform/audio/AudioOutput.h"

namespace bl::host::web {

class OpenAlAudioOutput : public AudioOutput {
 public:
  static constexpr int kOneShotVoices = 8;

  OpenAlAudioOutput(std::string contentRoot, std::function<void(const std::string&)> log);
  ~OpenAlAudioOutput() override;
  OpenAlAudioOutput(const OpenAlAudioOutput&) = delete;
  OpenAlAudioOutput& operator=(const OpenAlAudioOutput&) = delete;

  // Opens the default device; false (logged) when the browser has no audio,
  // and the output then stays silent.
  bool open();

  void startSource(const AudioSource& source, float fromSeconds) override;
  void stopSource(const AudioSource& source) override;
  void updateSource(const AudioSource& source) override;
  void playOneShot(const AudioSource* owner, const AudioClip& clip, float volume) override;
  void stopOneShots(const AudioSource& owner) override;
  void releaseOneShots(const AudioSource& owner) override;
  void setPaused(bool paused) override;
  void setMasterVolume(float volume) override;
  // The page is hidden: everything holds and carries on when it shows again.
  void setSuspended(bool suspended);

 private:
  ALuint bufferFor(const AudioClip& clip);  // 0 when the clip cannot be played
  void applyPause();

  std::string contentRoot_;
  std::function<void(const std::string&)> log_;
  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  std::map<std::string, ALuint> buffers_;  // by clip file; 0 when it could not load
  std::map<const AudioSource*, ALuint> sources_;
  std::array<ALuint, kOneShotVoices> oneShots_{};
  std::array<const AudioSource*, kOneShotVoices> oneShotOwners_{};  // who asked for each voice's last sound
  size_t nextOneShot_ = 0;
  bool paused_ = false, suspended_ = false;
};

}  // namespace bl::host::web
