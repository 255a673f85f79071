// Plays the background music of a screen and the button click, on two
// sources of the scene; the manager of the current scene is the registered one.
#include "progress/SoundManager.h"

#include "platform/Engine.h"

namespace bl {

Ref<SoundManager> SoundManager::Instance;

namespace {
constexpr float kMusicVolume = 0.5f;

SoundManager* current(Engine& engine) {
  SoundManager* m = SoundManager::Instance.get();
  if (!m) engine.log("SoundManager: this scene holds no sound manager");
  return m;
}
}  // namespace

void SoundManager::awake() {
  // A manager whose scene was unloaded reads as none here.
  if (!Instance) Instance = Ref<SoundManager>(this);
}

bool SoundManager::isJingle(const AudioClip* clip) const {
  return clip && (clip == LevelComplete || clip == LevelFail);
}

void SoundManager::PlayBG(AudioClip* clip, float Vol) {
  BgSource->stop();
  BgSource->clip = clip;
  BgSource->volume = Vol;
  // One source carries both: music repeats until replaced, while a jingle
  // sounds once and leaves silence after it.
  BgSource->loop = !isJingle(clip);
  BgSource->play();
}

void SoundManager::PlayBtnClick(AudioClip* clip) {
  ClickSource->stop();
  ClickSource->playOneShot(clip);
}

void SoundManager::playBackground(Engine& engine, AudioClip* SoundManager::*clip) {
  if (SoundManager* m = current(engine)) m->PlayBG(m->*clip, kMusicVolume);
}

void SoundManager::playMenuMusic(Engine& engine) { playBackground(engine, &SoundManager::MMSound); }
void SoundManager::playGameplayMusic(Engine& engine) { playBackground(engine, &SoundManager::GPSound); }
void SoundManager::playCompleteJingle(Engine& engine) { playBackground(engine, &SoundManager::LevelComplete); }
void SoundManager::playFailJingle(Engine& engine) { playBackground(engine, &SoundManager::LevelFail); }

void SoundManager::playClick(Engine& engine) {
  if (SoundManager* m = current(engine)) m->PlayBtnClick(m->BtnClick);
}

BL_REGISTER_CLASS(SoundManager, [](auto& c) {
  c.field("BgSource", &SoundManager::BgSource).required();
  c.field("ClickSource", &SoundManager::ClickSource).required();
  c.field("MMSound", &SoundManager::MMSound).required();
  c.field("GPSound", &SoundManager::GPSound).required();
  c.field("LevelComplete", &SoundManager::LevelComplete).required();
  c.field("LevelFail", &SoundManager::LevelFail).required();
  c.field("BtnClick", &SoundManager::BtnClick).required();
});

}  // namespace bl
