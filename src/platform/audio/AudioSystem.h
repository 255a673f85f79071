#pragma once
// The audio model: every source's state, the global pause, and an output
// that makes it heard (null in tests and headless runs; SDL2_mixer on the
// desktop). Sources advance in real time, so music carries on while the
// game is frozen behind a panel; only the global pause holds them.
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/audio/AudioOutput.h"

namespace bl {

class AudioListener;

class AudioSystem : public EngineSystem {
 public:
  struct OneShot {
    const AudioClip* clip;
    float volume;               // the source's volume times the call's scale, 0..1
    const AudioSource* source;  // whose stop cuts it; null once that source has gone
  };

  // The global audio pause: pauses and resumes every source. One-shots
  // asked for before the pause in the same frame are still heard; those
  // asked for while paused are dropped (a muted click stays unheard, rather
  // than bursting out on resume).
  void setPaused(bool paused);
  bool paused() const { return paused_; }

  // Null selects the silent output. The output must outlive its use here.
  void setOutput(AudioOutput* output);
  AudioOutput& output() const { return *output_; }

  // One-shots waiting for this frame's hand-over to the output.
  const std::vector<OneShot>& pendingOneShots() const { return oneShots_; }
  // Sources active and enabled, in the order they became so.
  const std::vector<AudioSource*>& sources() const { return sources_; }
  AudioListener* listener() const { return listeners_.empty() ? nullptr : listeners_.back(); }

  void afterLateUpdate() override;

  // Source and listener plumbing.
  void added(AudioSource& source);
  void removed(AudioSource& source);
  void started(AudioSource& source);
  void stopped(AudioSource& source);
  void queueOneShot(const AudioSource& source, const AudioClip& clip, float volume);
  // The source's stop: its one-shots still waiting are dropped and those
  // sounding are cut.
  void cutOneShots(const AudioSource& source);
  // The source goes: its one-shots, waiting or sounding, are heard to the end.
  void releaseOneShots(const AudioSource& source);
  void added(AudioListener& listener);
  void removed(AudioListener& listener);

 protected:
  bool paused_ = false;

 private:
  void flushOneShots();

  NullAudioOutput silent_;
  AudioOutput* output_ = &silent_;
  std::vector<AudioSource*> sources_;
  std::vector<AudioListener*> listeners_;
  std::vector<OneShot> oneShots_;
  float masterVolume_ = -1.f;  // last sent to the output; -1 before the first
};

}  // namespace bl
