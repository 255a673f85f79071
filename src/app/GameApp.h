#pragma once
// The one wiring of the game, shared by the headless runner, the desktop
// front end, the tests and the autopilot: where the player's data and the
// content live, the settings store and log file there, the build order and
// link addresses from content/, the ads service, and the scene loader as
// the engine's scene source.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/SceneLoader.h"
#include "platform/DataFolderLock.h"
#include "platform/Engine.h"

namespace bl {

class HouseAds;

class GameApp {
 public:
  struct Options {
    std::string dataDir;     // "" : $BAYLINE_DATA_DIR, else the XDG data home (resolveDataDir)
    std::string contentDir;  // "" : $BAYLINE_CONTENT_DIR, the source tree's, beside the binary
    bool logEcho = false;    // also write log lines to stderr
    // The shipped game's house ads (placeholders the host draws), or the
    // recording service that only logs calls.
    bool recordingAds = false;
    // Null: the engine's recording link opener (the desktop sets its own).
    LinkOpener* links = nullptr;
    // One game at a time on a data folder. The desktop game refuses to start
    // while another game holds its folder (start() says so); tools (the
    // headless runner, the autopilot) play on beside it with the folder's
    // values in memory only, and say so in the log.
    bool exclusiveDataFolder = false;
  };

  explicit GameApp(Options options);
  ~GameApp();
  GameApp(const GameApp&) = delete;
  GameApp& operator=(const GameApp&) = delete;

  // Loads `scene` (a name; "" for build index 0). False with `error` when the
  // build order is unreadable or the scene cannot be built, or when the
  // data folder must be this game's alone and another game holds it.
  bool start(const std::string& scene, std::string& error);
  // Persists the store (the runner's quit, the window closing).
  void shutdown();

  Engine& engine() { return *engine_; }
  SettingsStore& settings() { return *settings_; }
  AdsService& ads() { return *ads_; }
  SceneLoader& loader() { return *loader_; }
  const std::string& dataDir() const { return dataDir_; }
  const std::string& contentDir() const { return contentDir_; }

  // --data-dir, else $BAYLINE_DATA_DIR, else SettingsStore::defaultFolder()
  // ("" when the user has no home: settings then stay in memory).
  static std::string resolveDataDir(const std::string& given);
  // --content-dir, else $BAYLINE_CONTENT_DIR, else the source tree's
  // content/ when it exists, else content/ beside the binary.
  static std::string resolveContentDir(const std::string& given);

 private:
  std::string dataDir_;
  std::string contentDir_;
  std::unique_ptr<DataFolderLock> lock_;
  // Set when the folder must be ours alone and another game holds it.
  std::string refusal_;
  std::vector<std::string> earlyLog_;
  std::unique_ptr<SettingsStore> settings_;
  std::unique_ptr<AdsService> ads_;
  HouseAds* houseAds_ = nullptr;  // ads_, when it is the house service
  std::unique_ptr<SceneLoader> loader_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace bl
