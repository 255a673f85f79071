#pragma once
// The player's data folder in the browser: IndexedDB (IDBFS) mounted at
// kFolder (the database named after the page's folder and kFolder), read
// into memory before the game starts, and written back after
// every persist of the settings store. The store writes atomically (temp
// file, rename), and a sync copies the folder as it stands, so IndexedDB
// only ever receives a whole settings file: a write that fails in memory
// leaves the last good file, a sync that fails (storage full, private mode)
// leaves IndexedDB's previous copy and is tried again at the next persist.
#include <sys/types.h>

#include <ctime>
#include <string>

namespace bl::host::web {

class WebStorage {
 public:
  static constexpr const char* kFolder = "/data";

  // Mounts the folder and starts reading IndexedDB into it; the page calls
  // back bl_web_storage_ready when done, and ready() turns true.
  static void mountAndLoad();
  static bool ready();
  // Whether the browser's storage could be read (false: the game plays with
  // settings that last only for this visit).
  static bool persistent();

  explicit WebStorage(std::string settingsPath);
  ~WebStorage();
  // After each frame: syncs when the settings file was replaced since the
  // last sync (a persist landed).
  void afterFrame();
  // Whether the settings file on disk is not yet the one in IndexedDB (a
  // sync running, or one to start).
  bool pending() const { return inFlight_ || !(stamp() == synced_); }
  // Sync results (from the page).
  void synced(bool ok);
  int syncs() const { return syncs_; }
  int failedSyncs() const { return failedSyncs_; }

 private:
  struct FileStamp {
    ino_t inode = 0;
    off_t size = -1;
    time_t modified = 0;
    bool operator==(const FileStamp&) const = default;
  };
  FileStamp stamp() const;
  void startSync();

  std::string path_;
  FileStamp synced_;
  FileStamp syncing_;
  FileStamp refused_{0, -2, 0};  // the file a sync last failed on: not retried until it changes
  bool inFlight_ = false;
  int syncs_ = 0;
  int failedSyncs_ = 0;
};

}  // namespace bl::host::web
