#pragma once
// A tiny game for behaviour tests: memory settings store, recording ads and
// link opener, scenes built in code, and a sound manager with two sources.
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/SettingsStore.h"
#include "platform/System.h"
#include "platform/ads/RecordingAds.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "progress/SoundManager.h"

namespace bl::test {

struct Harness {
  SettingsStore store;
  RecordingAds ads;
  RecordingLinkOpener links;
  CodeSceneSource scenes;
  AudioClip menuMusic, gameMusic, complete, fail, click;
  std::unique_ptr<Engine> engine;

  Harness() {
    menuMusic.setName("MenuMusic");
    gameMusic.setName("GameMusic");
    complete.setName("Complete");
    fail.setName("Fail");
    click.setName("Click");
    engine = std::make_unique<Engine>(Engine::Services{&store, &ads, &links, &scenes});
  }

  // A scene that holds nothing, for the screens to load.
  void addEmpty(const std::string& name) {
    scenes.add(name, [](Scene&) {});
  }
  void add(const std::string& name, std::function<void(Scene&)> build) { scenes.add(name, std::move(build)); }

  // Loads `name` now and runs one frame so its behaviours start.
  void open(const std::string& name) {
    std::string error;
    ASSERT_TRUE(engine->loadSceneNow(name, &error)) << error;
    engine->runFrame(0.02f);
  }
  // Runs frames of `dt` until `seconds` have passed.
  void run(float seconds, float dt = 0.02f) {
    for (float t = 0.f; t < seconds - 1e-4f; t += dt) engine->runFrame(dt);
  }

  SoundManager* addSoundManager(Scene& scene) {
    Object& o = scene.addRoot("Sound");
    auto* bg = o.addChild("Bg").addComponent<AudioSource>();
    auto* clickSource = o.addChild("Click").addComponent<AudioSource>();
    auto* m = o.addComponent<SoundManager>();
    m->BgSource = Ref<AudioSource>(bg);
    m->ClickSource = Ref<AudioSource>(clickSource);
    m->MMSound = &menuMusic;
    m->GPSound = &gameMusic;
    m->LevelComplete = &complete;
    m->LevelFail = &fail;
    m->BtnClick = &click;
    return m;
  }

  // Click one-shots handed to the audio this frame (a paused audio drops them).
  size_t clicksQueued() {
    size_t n = 0;
    for (const auto& shot : engine->system<AudioSystem>().pendingOneShots()) n += shot.clip == &click;
    return n;
  }

  std::string scene() const { return engine->activeSceneName(); }
  int key(std::string_view k, int def = -999) const { return store.getInt(k, def); }
};

}  // namespace bl::test
