#pragma once
// A tiny game for the menus' and launch behaviours' tests: the shared kit's
// engine over code-built scenes, with a sound manager of two sources and
// five named clips.
#include <gtest/gtest.h>

#include "kit/CodeGame.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "progress/SoundManager.h"

namespace bl::test {

// A base of its own, so the clips outlive the engine whose scenes point at them.
struct HarnessClips {
  AudioClip menuMusic, gameMusic, complete, fail, click;
};

struct Harness : HarnessClips, CodeGame {
  // `settings`: a store of the test's (on disk), else the one in memory.
  explicit Harness(SettingsStore* settings = nullptr) : CodeGame(settings) {
    menuMusic.setName("MenuMusic");
    gameMusic.setName("GameMusic");
    complete.setName("Complete");
    fail.setName("Fail");
    click.setName("Click");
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
};

}  // namespace bl::test
