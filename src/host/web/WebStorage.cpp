#include "host/web/WebStorage.h"

#include <emscripten.h>
#include <sys/stat.h>

namespace bl::host::web {
namespace {

enum class LoadState { NotStarted, Loading, Loaded, Failed };
LoadState loadState = LoadState::NotStarted;
WebStorage* current = nullptr;

}  // namespace

}  // namespace bl::host::web

extern "C" {
// Called by the page when IndexedDB was read into the folder (ok 0: it
// could not be: no IndexedDB, or it refused).
EMSCRIPTEN_KEEPALIVE void bl_web_storage_ready(int ok) {
  using namespace bl::host::web;
  loadState = ok ? LoadState::Loaded : LoadState::Failed;
}
// Called by the page when a sync of the folder to IndexedDB ended.
EMSCRIPTEN_KEEPALIVE void bl_web_storage_synced(int ok) {
  using namespace bl::host::web;
  if (current) current->synced(ok != 0);
}
}

namespace bl::host::web {

void WebStorage::mountAndLoad() {
  if (loadState != LoadState::NotStarted) return;
  loadState = LoadState::Loading;
  EM_ASM(
      {
        var folder = UTF8ToString($0);
        // One database per folder the page is served from, so two builds on
        // one host keep their own progress: "/data" at the host's root (the
        // name every build had before), "/beta/data" for a page in /beta/.
        var page = window.location.pathname;
        var database = page.substring(0, page.lastIndexOf("/") + 1) + folder.substring(folder.charAt(0) === "/" ? 1 : 0);
        var openDatabase = IDBFS.getDB;
        IDBFS.getDB = function(name, callback) { return openDatabase(name === folder ? database : name, callback); };
        try {
          FS.mkdir(folder);
          FS.mount(IDBFS, {}, folder);
        } catch (e) {
          console.warn("bayline: no persistent storage: " + e);
          Module._bl_web_storage_ready(0);
          return;
        }
        FS.syncfs(true, function(err) {
          if (err) console.warn("bayline: cannot read the stored settings: " + err);
          Module._bl_web_storage_ready(err ? 0 : 1);
        });
      },
      kFolder);
}

bool WebStorage::ready() { return loadState == LoadState::Loaded || loadState == LoadState::Failed; }
bool WebStorage::persistent() { return loadState == LoadState::Loaded; }

WebStorage::WebStorage(std::string settingsPath) : path_(std::move(settingsPath)) {
  current = this;
  synced_ = stamp();
  // A first run writes nothing until the first persist; a corrupt file moved
  // aside at start is a change worth keeping at once.
  startSync();
}

WebStorage::~WebStorage() {
  if (current == this) current = nullptr;
}

WebStorage::FileStamp WebStorage::stamp() const {
  struct stat st {};
  if (::stat(path_.c_str(), &st) != 0) return {};
  return {st.st_ino, st.st_size, st.st_mtime};
}

void WebStorage::startSync() {
  if (!persistent() || inFlight_) return;
  inFlight_ = true;
  syncing_ = stamp();
  EM_ASM({
    FS.syncfs(false, function(err) {
      if (err) console.warn("bayline: cannot store the settings: " + err);
      Module._bl_web_storage_synced(err ? 0 : 1);
    });
  });
}

void WebStorage::synced(bool ok) {
  inFlight_ = false;
  ++syncs_;
  if (ok) {
    synced_ = syncing_;
  } else {
    // synced_ stays: the next persist tries again.
    refused_ = syncing_;
    ++failedSyncs_;
  }
}

void WebStorage::afterFrame() {
  // The store's rename gives the file a new inode on every persist.
  if (inFlight_) return;
  FileStamp now = stamp();
  if (!(now == synced_) && !(now == refused_)) startSync();
}

}  // namespace bl::host::web
