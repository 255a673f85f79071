#pragma once
// What makes the audio model heard. The audio system tells it when sources
// start and stop, hands it the one-shots of the frame and the global pause;
// the desktop host plays them through its mixer. Sources are identified by
// address: a source is always stopped, and its one-shots let go, before it
// goes.
namespace bl {

class AudioClip;
class AudioSource;

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // `source` plays its clip from `fromSeconds` (its volume, pitch and loop
  // flag as they stand; updateSource reports later changes).
  virtual void startSource(const AudioSource& source, float fromSeconds) = 0;
  virtual void stopSource(const AudioSource& source) = 0;
  virtual void updateSource(const AudioSource& /*source*/) {}
  // `clip` once, on a voice of its own, for `owner` (null: a sound whose
  // source has gone).
  virtual void playOneShot(const AudioSource* owner, const AudioClip& clip, float volume) = 0;
  // Cuts the one-shots `owner` asked for that still sound (its stop).
  virtual void stopOneShots(const AudioSource& owner) = 0;
  // `owner` is going: its one-shots ring out, belonging to nobody.
  virtual void releaseOneShots(const AudioSource& owner) = 0;
  // Paused sources keep their place and carry on when resumed.
  virtual void setPaused(bool paused) = 0;
  // The listener's volume, 0..1, over everything.
  virtual void setMasterVolume(float /*volume*/) {}
};

// Headless runs and tests: nothing is heard, the model still keeps time.
class NullAudioOutput : public AudioOutput {
 public:
  void startSource(const AudioSource&, float) override {}
  void stopSource(const AudioSource&) override {}
  void playOneShot(const AudioSource*, const AudioClip&, float) override {}
  void stopOneShots(const AudioSource&) override {}
  void releaseOneShots(const AudioSource&) override {}
  void setPaused(bool) override {}
};

}  // namespace bl
