#pragma once
// The end-to-end tests' game: the real game wired as the binary wires it
// (on a data folder of the test's, the shipped content, the headless runner
// at 60 frames a second) and its control script. Temp folders and the game
// binary as a child process come from the shared kit.
#include <functional>
#include <memory>
#include <string>

#include "app/ControlScript.h"
#include "app/GameApp.h"
#include "app/HeadlessRunner.h"
#include "kit/GameProcess.h"
#include "kit/TempFolder.h"

namespace bl::e2e {

class Game {
 public:
  static constexpr int kFps = 60;

  // The game on `dataDir`, started on `scene` ("" for the splash).
  explicit Game(const std::string& dataDir, const std::string& scene = "");

  Engine& engine() { return app_->engine(); }
  GameApp& app() { return *app_; }
  HeadlessRunner& runner() { return *runner_; }
  std::string scene() { return engine().activeSceneName(); }
  int key(const std::string& name) { return app_->settings().getInt(name, -999); }

  // One control-script line; a test failure when it answers with an error.
  std::string run(const std::string& line);
  // Runs frames until `done` holds or `seconds` of game time pass; whether it held.
  bool runUntil(const std::function<bool()>& done, float seconds);
  // Whether the object at `path` is shown (per the script's `state`).
  bool shown(const std::string& path);

 private:
  std::unique_ptr<GameApp> app_;
  std::unique_ptr<HeadlessRunner> runner_;
  std::unique_ptr<ControlScript> script_;
};

}  // namespace bl::e2e
