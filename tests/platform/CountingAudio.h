#pragma once
// An audio output for tests that counts how often each source was started,
// as a mixer would hear the beeps, knocks and loops.
#include <map>

#include "platform/audio/AudioOutput.h"

namespace bl::test {

class CountingAudio : public AudioOutput {
 public:
  void startSource(const AudioSource& s, float) override { ++starts[&s]; }
  void stopSource(const AudioSource&) override {}
  void playOneShot(const AudioSource*, const AudioClip&, float) override {}
  void stopOneShots(const AudioSource&) override {}
  void releaseOneShots(const AudioSource&) override {}
  void setPaused(bool) override {}
  std::map<const AudioSource*, int> starts;
};

}  // namespace bl::test
