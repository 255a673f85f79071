#pragma once
// An engine over scenes built in code, for behaviour tests: a settings
// store in memory (or one of the test's), ads and links that only record,
// and a clock the test drives frame by frame.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "platform/System.h"
#include "platform/ads/RecordingAds.h"

namespace bl::test {

struct CodeGame {
  // `settings`: a store of the test's (on disk), else the one in memory.
  explicit CodeGame(SettingsStore* settings = nullptr)
      : engine(std::make_unique<Engine>(Engine::Services{settings ? settings : &store, &ads, &links, &scenes})) {}

  // A scene that holds nothing, for a screen to load.
  void addEmpty(const std::string& name) {
    scenes.add(name, [](Scene&) {});
  }
  void add(const std::string& name, std::function<void(Scene&)> build) { scenes.add(name, std::move(build)); }

  // Loads `name` now and runs one frame of `dt`, so every start has run.
  void open(const std::string& name, float dt = 0.02f) {
    std::string error;
    ASSERT_TRUE(engine->loadSceneNow(name, &error)) << error;
    engine->runFrame(dt);
  }
  void frames(int count, float dt = 0.02f) {
    for (int i = 0; i < count; ++i) engine->runFrame(dt);
  }
  // Runs frames of `dt` until `seconds` have passed.
  void run(float seconds, float dt = 0.02f) {
    for (float t = 0.f; t < seconds - 1e-4f; t += dt) engine->runFrame(dt);
  }

  Object& find(const std::string& path) {
    Object* o = engine->activeScene() ? engine->activeScene()->find(path) : nullptr;
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  std::string scene() const { return engine->activeSceneName(); }
  int key(std::string_view k, int def = -999) const { return engine->settings().getInt(k, def); }
  bool logged(const std::string& fragment) const {
    for (const auto& line : engine->system().lines())
      if (line.find(fragment) != std::string::npos) return true;
    return false;
  }

  SettingsStore store;
  RecordingAds ads;
  RecordingLinkOpener links;
  CodeSceneSource scenes;
  std::unique_ptr<Engine> engine;
};

}  // namespace bl::test
