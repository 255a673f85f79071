/*
 * Wires one run of the game together: it picks the data and content folders, then builds the
 * settings store, the ads service and the scene loader, and last the engine, which borrows raw
 * pointers to all three. The constructor does not report a refused data folder itself; it stores
 * the reason as text, and start() gives it out before doing anything else. start() then reads the
 * content manifests, passes their results to the engine and the house adverts, and loads the first
 * scene. Destruction flushes the store before the engine goes.
 */
#include "app/GameApp.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "content/ContentManifest.h"
#include "platform/ads/AdsConfig.h"
#include "platform/ads/HouseAds.h"
#include "platform/ads/RecordingAds.h"

namespace bl {

namespace fs = std::filesystem;

namespace {

// A variable set to an empty string counts as unset, so the caller's next choice applies.
std::string envOr(const char* name, const std::string& fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::string(v) : fallback;
}

// Reads Linux's link to the running binary; where that cannot be read the answer is ".", the
// current folder.
std::string executableDir() {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(".") : self.parent_path().string();
}

}  // namespace

std::string GameApp::resolveDataDir(const std::string& given) {
  if (!given.empty()) return given;
  std::string fromEnv = envOr("BAYLINE_DATA_DIR", "");
  if (!fromEnv.empty()) return fromEnv;
  return SettingsStore::defaultFolder();
}

std::string GameApp::resolveContentDir(const std::string& given) {
  if (!given.empty()) return given;
  std::string fromEnv = envOr("BAYLINE_CONTENT_DIR", "");
  if (!fromEnv.empty()) return fromEnv;
  std::error_code ec;
  fs::path source = fs::path(BAYLINE_SOURCE_DIR) / "content";
  // Only a folder holding build.json counts as the source tree's content. The overload with `ec`
  // turns a file system error into a plain no instead of an exception.
  if (fs::is_regular_file(source / "build.json", ec)) return source.string();
  return (fs::path(executableDir()) / "content").string();
}

GameApp::GameApp(Options options)
    : dataDir_(resolveDataDir(options.dataDir)), contentDir_(resolveContentDir(options.contentDir)) {
  std::error_code ec;
  bool shared = false;
  if (dataDir_.empty()) {
    // No home folder at all: nowhere to keep anything, and the current
    // folder is not the player's.
    earlyLog_.push_back(
        "no data folder: HOME is not set and the user has no home folder; settings are kept in "
        "memory only (--data-dir DIR keeps them in DIR)");
    settings_ = std::make_unique<SettingsStore>();
  } else {
    // A failure here does not stop the run: `ec` is kept until the engine's log exists and is
    // reported there.
    fs::create_directories(dataDir_, ec);
    lock_ = std::make_unique<DataFolderLock>(dataDir_);
    shared = lock_->state() == DataFolderLock::State::HeldByOther;
    if (shared && options.exclusiveDataFolder)
      refusal_ = "the data folder " + dataDir_ + " is in use: " + lock_->problem() + "; close it first";
    else if (shared)
      earlyLog_.push_back("data folder " + dataDir_ + ": " + lock_->problem() +
                          "; this run reads its settings but keeps them in memory only, and writes no log there");
    else if (lock_->state() == DataFolderLock::State::Failed)
      earlyLog_.push_back("data folder " + dataDir_ + ": " + lock_->problem() +
                          "; another game on the same folder could overwrite this one's settings");
    // The store is made before the engine, so its first complaints (a
    // corrupt file moved aside) wait for the engine's log.
    settings_ =
        std::make_unique<SettingsStore>((fs::path(dataDir_) / "settings.json").string(),
                                        [this](const std::string& line) {
                                          // engine_ is tested at each call, not when the callback
                                          // is made: lines queue in earlyLog_ until the engine
                                          // exists, then go straight to its log.
                                          if (engine_) engine_->log(line);
                                          else earlyLog_.push_back(line);
                                        },
                                        shared ? SettingsStore::Access::ReadOnly : SettingsStore::Access::ReadWrite);
  }
  if (options.recordingAds) {
    ads_ = std::make_unique<RecordingAds>();
  } else {
    auto house = std::make_unique<HouseAds>();
    // A second, non-owning pointer of the concrete type, taken before the move below empties
    // `house`.
    houseAds_ = house.get();
    ads_ = std::move(house);
  }
  loader_ = std::make_unique<SceneLoader>(ContentFiles(contentDir_));
  // The engine holds these services by raw pointer, so they must be built before it and outlive
  // it.
  Engine::Services services;
  services.settings = settings_.get();
  services.ads = ads_.get();
  services.links = options.links;
  services.scenes = loader_.get();
  engine_ = std::make_unique<Engine>(services);
  // The house adverts count their limits on the engine's real clock.
  if (houseAds_) houseAds_->setClock(&engine_->time());

  System& system = engine_->system();
  // The log file belongs to the folder's holder; a run beside it logs to
  // standard error instead.
  system.setLogEcho(options.logEcho || shared || dataDir_.empty());
  if (!shared && !dataDir_.empty()) system.setLogFile((fs::path(dataDir_) / "bayline.log").string());
  if (ec) system.log("cannot create the data folder " + dataDir_ + ": " + ec.message());
  // Sent only after the echo and the log file are set up, so that the queued lines reach both.
  for (const auto& line : earlyLog_) system.log(line);
  earlyLog_.clear();
}

GameApp::~GameApp() {
  shutdown();
  // The engine goes first (it uses the store and the loader); reset() clears
  // the pointer before deleting, so a late store complaint is not sent to a
  // dying engine.
  engine_.reset();
}

bool GameApp::start(const std::string& scene, std::string& error) {
  if (!refusal_.empty()) {
    error = refusal_;
    return false;
  }
  std::vector<std::string> errors;
  std::vector<std::string> order;
  if (!ContentManifest::readBuildOrder(loader_->files(), order, errors)) {
    error = errors.empty() ? "cannot read content/build.json" : errors.front();
    return false;
  }
  engine_->setBuildOrder(order);
  std::vector<std::pair<std::string, std::string>> links;
  ContentManifest::readLinks(loader_->files(), links, errors);
  for (auto& [name, url] : links) engine_->system().setLink(name, url);
  if (houseAds_) {
    AdsConfig ads;
    ContentManifest::readAds(loader_->files(), ads, errors);
    houseAds_->configure(std::move(ads));
  }
  // Trouble with the links or the adverts is only logged; an unreadable build order has already
  // ended the start above.
  for (const auto& e : errors) engine_->log(e);

  std::string first = scene;
  if (first.empty()) {
    if (order.empty()) {
      error = "content/build.json lists no scenes";
      return false;
    }
    first = order.front();
  }
  return engine_->loadSceneNow(first, &error);
}

void GameApp::shutdown() {
  if (settings_) settings_->flush();
}

}  // namespace bl
