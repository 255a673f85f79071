#pragma once
// The game as it ships, wired as the binary wires it (the shipped content,
// ads that only record) on a data folder of its own that goes with it. The
// clock is the test's: frames of the length it asks for.
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "kit/TempFolder.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/physics/Rigidbody.h"

namespace bl::test {

class ShippedGame {
 public:
  explicit ShippedGame(const std::string& tag) : data_(tag), app_(std::make_unique<GameApp>(options(data_.path()))) {}

  GameApp& app() { return *app_; }
  Engine& engine() { return app_->engine(); }
  const TempFolder& data() const { return data_; }

  void frames(int count, float dt) {
    for (int i = 0; i < count; ++i) engine().runFrame(dt);
  }
  Object* find(const std::string& path) { return engine().activeScene()->find(path); }
  // Puts a car at a pose, at rest, as a teleport the physics takes over.
  static void place(Object& car, const Vec3& position, const Quat& rotation) {
    car.setPosition(position);
    car.setRotation(rotation);
    if (auto* body = car.getComponent<Rigidbody>()) {
      body->setVelocity(Vec3(0.f));
      body->setAngularVelocity(Vec3(0.f));
    }
  }

 private:
  static GameApp::Options options(const std::string& dataDir) {
    GameApp::Options o;
    o.dataDir = dataDir;
    o.contentDir = shippedContent();
    o.recordingAds = true;
    return o;
  }

  TempFolder data_;
  std::unique_ptr<GameApp> app_;
};

}  // namespace bl::test
