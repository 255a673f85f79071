#pragma once
// Makes the audio model heard through SDL2_mixer. Each playing source gets a
// mixer channel whose samples this output renders itself (a channel effect
// resampling the clip), so a source's pitch can follow the engine's revs
// continuously and playback can start part-way into a clip. One-shots play
// on plain channels, each remembered with the source that asked for it so
// that source's stop can cut it. With no sound card the dummy driver is
// used, so the model still runs in real time (logged once).
#include <SDL_mixer.h>

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <string>

#include "platform/audio/AudioOutput.h"

namespace bl::host {

class MixerAudioOutput : public AudioOutput {
 public:
  static constexpr int kChannels = 32;
  static constexpr int kRate = 44100;

  MixerAudioOutput(std::string contentRoot, std::function<void(const std::string&)> log);
  ~MixerAudioOutput() override;
  MixerAudioOutput(const MixerAudioOutput&) = delete;
  MixerAudioOutput& operator=(const MixerAudioOutput&) = delete;

  // Opens the device (falling back to the dummy driver); false when even
  // that fails, and the output then stays silent.
  bool open();
  bool isOpen() const { return open_; }
  // Which SDL audio driver plays ("pulseaudio", "alsa", "dummy", ...).
  std::string driverName() const;

  void startSource(const AudioSource& source, float fromSeconds) override;
  void stopSource(const AudioSource& source) override;
  void updateSource(const AudioSource& source) override;
  void playOneShot(const AudioSource* owner, const AudioClip& clip, float volume) override;
  void stopOneShots(const AudioSource& owner) override;
  void releaseOneShots(const AudioSource& owner) override;
  void setPaused(bool paused) override;
  void setMasterVolume(float volume) override;

  // The window went to the background: everything holds, whatever the
  // game's own pause says, and carries on when it comes back.
  void setSuspended(bool suspended);
  // Sources being played now (tests).
  size_t playingSources() const { return channels_.size(); }
  // One-shots of `owner` still sounding (tests).
  size_t soundingOneShots(const AudioSource& owner) const;

 private:
  struct Voice {
    const Mix_Chunk* chunk = nullptr;
    double position = 0.0;  // frames into the chunk; audio thread only once started
    std::atomic<float> pitch{1.f};
    std::atomic<float> volume{1.f};
    std::atomic<bool> loop{false};
    int channels = 2;
    const std::atomic<float>* master = nullptr;
  };
  static void render(int channel, void* stream, int length, void* voice);
  Mix_Chunk* chunkFor(const AudioClip& clip);
  void applyPause();

  std::string contentRoot_;
  std::function<void(const std::string&)> log_;
  bool open_ = false;
  int deviceChannels_ = 2;
  int deviceRate_ = kRate;
  Mix_Chunk* silence_ = nullptr;
  std::map<std::string, Mix_Chunk*> chunks_;  // by clip file; null when it could not load
  std::map<const AudioSource*, int> channels_;
  // The source whose one-shot a channel last played; every new use of a
  // channel (a source's voice or another one-shot) overwrites it, so a
  // match still means that one-shot.
  std::array<const AudioSource*, kChannels> oneShotOwners_{};
  std::array<Voice, kChannels> voices_;
  std::atomic<float> master_{1.f};
  bool paused_ = false, suspended_ = false;
};

}  // namespace bl::host
