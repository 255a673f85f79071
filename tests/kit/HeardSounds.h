#pragma once
// An audio output for tests that notes what it is asked to let be heard:
// each one-shot with the source that asked for it, and each cut of a
// source's one-shots. Sources' own clips are not noted. It must outlive the
// engine it is handed to, which speaks to it until it goes.
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSource.h"

namespace bl::test {

struct HeardSounds : AudioOutput {
  // "play CLIP on SOURCE" (SOURCE "nothing" once it has gone), "cut SOURCE".
  std::vector<std::string> log;
  std::vector<const AudioClip*> clips;  // the one-shots, in order

  void startSource(const AudioSource&, float) override {}
  void stopSource(const AudioSource&) override {}
  void playOneShot(const AudioSource* owner, const AudioClip& clip, float) override {
    log.push_back("play " + clip.name() + " on " + (owner ? owner->object().name() : "nothing"));
    clips.push_back(&clip);
  }
  void stopOneShots(const AudioSource& owner) override { log.push_back("cut " + owner.object().name()); }
  void releaseOneShots(const AudioSource&) override {}
  void setPaused(bool) override {}
  void clear() {
    log.clear();
    clips.clear();
  }
};

}  // namespace bl::test
