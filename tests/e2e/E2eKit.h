#pragma once
// Shared pieces of the end-to-end tests: the real game wired as the binary
// wires it (a throw-away data folder, the shipped content, the headless
// runner at 60 frames a second) and its control script.
#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ControlScript.h"
#include "app/GameApp.h"
#include "app/HeadlessRunner.h"

namespace bl::e2e {

// A fresh folder under the temp directory, removed with the object.
class DataFolder {
 public:
  explicit DataFolder(const std::string& tag);
  ~DataFolder();
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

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

// The real game binary of this build, run with `args`; its standard input
// written and its standard output read line by line, its standard error
// sent to /dev/null.
class GameBinary {
 public:
  explicit GameBinary(const std::vector<std::string>& args);
  ~GameBinary();
  GameBinary(const GameBinary&) = delete;
  GameBinary& operator=(const GameBinary&) = delete;

  // <build>/bayline beside <build>/tests/ where this test program lives.
  static std::string path();
  bool started() const { return pid_ > 0; }
  // Writes a line to the game (a control-script command) and reads its answer.
  std::string ask(const std::string& line, int timeoutMs = 60000);
  // The next line of output; "" at its end or after `timeoutMs`.
  std::string line(int timeoutMs = 60000);
  void kill9();
  // The raw wait status.
  int wait();

 private:
  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  std::string pending_;
  bool reaped_ = false;
  int status_ = 0;
};

}  // namespace bl::e2e
