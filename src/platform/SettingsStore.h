#pragma once
// The persistent key-value store of 32-bit integers under string keys: the
// only state that survives a restart. One JSON file (settings.json), written
// atomically: temp file in the same folder, fsync, rename, fsync of the
// folder, so a crash leaves the old file or the new one, never a torn one.
//
// Writes are visible at once. Dirty values are persisted by flush(), at the
// end of every frame (persistIfDirty) and at exit.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace bl {

class SettingsStore {
 public:
  // Memory only (tests): nothing is read or written on disk.
  SettingsStore();
  // Backed by the file at `path` (created with its folder on the first
  // persist). A missing file is a first run; a corrupt one (read whole and
  // not a JSON object, nested too deep, not a regular file, or larger than
  // kMaxFileBytes) is moved aside to "<path>.corrupt-<n>" with a log line,
  // and the store starts empty. A file that cannot be opened or read (no
  // permission, a disk error, no file handles or memory left) is not
  // corrupt: it is left where it is and the store keeps its values in
  // memory only. A file with some keys that cannot be used (values that are
  // not 32-bit integers, keys given twice: see SettingsJson) keeps the
  // rest; a copy of it is kept under the same kind of name before the first
  // rewrite drops the bad ones, so nothing the player had is deleted.
  //
  // ReadOnly: the file is read but never written, moved aside or cleaned up
  // after (another game holds the folder); values stay in memory only.
  enum class Access { ReadWrite, ReadOnly };
  explicit SettingsStore(std::string path, std::function<void(const std::string&)> log = {},
                         Access access = Access::ReadWrite);

  int32_t getInt(std::string_view key, int32_t defaultValue) const;  // never creates the key
  // False, with a log line, for a key the file could not hold (not
  // well-formed text, or longer than SettingsJson::kMaxKeyBytes).
  bool setInt(std::string_view key, int32_t value);
  bool hasKey(std::string_view key) const;
  // Persists now (when backed by a file and dirty, or when the last write
  // failed: an explicit flush always tries again).
  void flush();
  // Persists if any write is pending. Called by the frame loop.
  void persistIfDirty();

  // Saves what is pending, then writes nothing more: the file stays as it
  // is and the values live on in memory only (the page's autopilot plays
  // so); said once, with `why`.
  void keepInMemory(const std::string& why);
  bool inMemoryOnly() const { return path_.empty() || keepOffDisk_; }

  bool dirty() const { return dirty_; }
  const std::string& path() const { return path_; }
  Access access() const { return access_; }
  const std::map<std::string, int32_t, std::less<>>& values() const { return values_; }

  // The folder of the player's data when none is chosen:
  // $XDG_DATA_HOME/bayline when that is an absolute path (a relative one is
  // ignored, as the XDG rules say), else HOME/.local/share/bayline, HOME
  // being $HOME when that is an absolute path, else the user's home in the
  // password database. "" when there is no home at all.
  static std::string defaultFolder();

  // The real file holds a few hundred bytes; anything this big is not ours
  // and is not read into memory. No write makes a file this big: it is
  // refused, the last saved file kept, with one line.
  static constexpr long kMaxFileBytes = 1 << 20;

 private:
  bool load();
  bool write();
  // A write did not happen: values stay in memory; said once.
  void failWrite(const std::string& why);
  // "<path>.corrupt-<n>" with the first free n; "" when all are taken.
  std::string asideName() const;
  // Links (or copies) the file as it is on disk to a free aside name, given
  // in `kept` ("" when the file is already gone).
  bool keepCopyOfOriginal(std::string& kept);

  std::string path_;
  std::function<void(const std::string&)> log_;
  Access access_ = Access::ReadWrite;
  std::map<std::string, int32_t, std::less<>> values_;
  bool dirty_ = false;
  bool writeFailedReported_ = false;
  // The last write failed: values exist only in memory.
  bool unsaved_ = false;
  // Values were skipped at load: the file is copied aside before its first
  // rewrite.
  bool copyBeforeRewrite_ = false;
  // A corrupt file that could not be moved aside is never overwritten: the
  // store then keeps its values in memory only.
  bool keepOffDisk_ = false;
};

}  // namespace bl
