#pragma once
// A sound source: a clip, a volume, looping, play/stop, one-shots. What is
// heard follows the global pause of the AudioSystem. A source plays only
// while active and enabled: disabling it stops its clip (its one-shots ring
// out), and playOnAwake starts it whenever it becomes active and enabled.
#include "platform/Asset.h"
#include "platform/Component.h"

namespace bl {

class AudioClip : public Asset {
 public:
  static constexpr const char* kKind = "clip";
  const char* kind() const override { return kKind; }
  std::string file;           // path under content/, e.g. "audio/click.wav"
  float lengthSeconds = 0.f;  // 0: unknown, a non-looping play then lasts until stopped
};

class AudioSource : public Component {
 public:
  AudioClip* clip = nullptr;
  float volume = 1.f;
  float pitch = 1.f;
  bool loop = false;
  bool playOnAwake = false;

  void play();  // from the clip's start, replacing what plays
  // Stops the clip and cuts the one-shots this source asked for.
  void stop();
  // `clip` once over whatever plays; does not replace the source's own clip.
  void playOneShot(AudioClip* clip, float volumeScale = 1.f);
  bool isPlaying() const;
  // Seconds into the clip; kept while the global pause holds.
  float time() const { return time_; }

 protected:
  void onEnabled() override;
  void onDisabled() override;

 private:
  friend class AudioSystem;
  void stopClip();
  bool playing_ = false;
  float time_ = 0.f;
};

}  // namespace bl
