#pragma once
// Plays a screen's background music and its button clicks. Each scene that
// makes sound holds one; it registers itself when created, replacing the
// manager of the scene unloaded before, so callers always reach the current
// scene's manager through Instance.
#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/audio/AudioSource.h"

namespace bl {

class SoundManager : public Behaviour {
 public:
  static Ref<SoundManager> Instance;

  Ref<AudioSource> BgSource;     // music and the level-complete/failed jingles
  Ref<AudioSource> ClickSource;  // button clicks
  AudioClip* MMSound = nullptr;  // menu screens' music
  AudioClip* GPSound = nullptr;  // gameplay music of modes 1 and 2
  AudioClip* LevelComplete = nullptr;
  AudioClip* LevelFail = nullptr;
  AudioClip* BtnClick = nullptr;

  void awake() override;

  // Replaces what BgSource plays with `clip` at volume `Vol` (0..1), from the
  // clip's start, even when it is the clip already playing. Music loops; the
  // LevelComplete and LevelFail jingles play once.
  void PlayBG(AudioClip* clip, float Vol);
  // Cuts a click still sounding on ClickSource and plays `clip` once; the
  // source's own clip is left as it is.
  void PlayBtnClick(AudioClip* clip);

  // The callers' usual calls on the current manager, doing nothing (with a
  // log line) when the scene holds none.
  static void playMenuMusic(Engine& engine);       // MMSound at 0.5
  static void playGameplayMusic(Engine& engine);   // GPSound at 0.5
  static void playCompleteJingle(Engine& engine);  // LevelComplete at 0.5
  static void playFailJingle(Engine& engine);      // LevelFail at 0.5
  static void playClick(Engine& engine);           // BtnClick

 private:
  bool isJingle(const AudioClip* clip) const;
  static void playBackground(Engine& engine, AudioClip* SoundManager::*clip);
};

}  // namespace bl
