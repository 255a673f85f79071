#pragma once
// A tiny scene built in code, run by a clock the test drives.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/Engine.h"
#include "platform/Scene.h"

namespace bl::test {

class SceneFixture : public ::testing::Test {
 protected:
  SceneFixture() { engine.setSceneSource(&scenes); }

  // Builds and starts a scene from `build`.
  void load(std::function<void(Scene&)> build) {
    std::string name = "Test" + std::to_string(++loads_);
    scenes.add(name, std::move(build));
    std::string error;
    ASSERT_TRUE(engine.loadSceneNow(name, &error)) << error;
  }
  // Runs `count` frames of `dt` real seconds.
  void frames(int count, float dt = 0.02f) {
    for (int i = 0; i < count; ++i) engine.runFrame(dt);
  }
  // Runs frames of `dt` until `seconds` of real time have passed.
  void runFor(float seconds, float dt = 0.02f) { frames(static_cast<int>(seconds / dt + 0.5f), dt); }
  Scene& scene() { return *engine.activeScene(); }
  Object& find(const char* path) {
    Object* o = scene().find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }

  CodeSceneSource scenes;
  Engine engine;

 private:
  int loads_ = 0;
};

}  // namespace bl::test
