#include "platform/SettingsStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/PlainFile.h"
#include "platform/SettingsJson.h"

namespace bl {

namespace {

bool exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// mkdir -p; false with errno set on failure.
bool makeFolders(const std::string& folder) {
  if (folder.empty() || folder == "." || folder == "/") return true;
  struct stat st;
  if (::stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode) || (errno = ENOTDIR, false);
  if (!makeFolders(PlainFile::folderOf(folder))) return false;
  return ::mkdir(folder.c_str(), 0755) == 0 || errno == EEXIST;
}

}  // namespace

SettingsStore::SettingsStore() = default;

SettingsStore::SettingsStore(std::string path, std::function<void(const std::string&)> log, Access access)
    : path_(std::move(path)), log_(std::move(log)), access_(access) {
  if (!log_) log_ = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
  // A temp file in a folder another game holds may be that game's write in
  // progress.
  if (access_ == Access::ReadWrite) PlainFile::removeStaleTemps(path_);
  else keepOffDisk_ = true;
  load();
}

int32_t SettingsStore::getInt(std::string_view key, int32_t defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

bool SettingsStore::setInt(std::string_view key, int32_t value) {
  // A key must survive the JSON file: one that is not well-formed UTF-8 (a
  // control script can send any bytes) would make every later persist fail,
  // and a huge one would make a file the next start refuses.
  if (!SettingsJson::isStorableKey(key)) {
    if (log_)
      log_("error: settings key refused: " +
           std::string(key.size() > SettingsJson::kMaxKeyBytes
                           ? "longer than " + std::to_string(SettingsJson::kMaxKeyBytes) + " bytes"
                           : "not well-formed text") +
           " (" + std::to_string(key.size()) + " bytes)");
    return false;
  }
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), value);
  } else {
    if (it->second == value) return true;
    it->second = value;
  }
  dirty_ = true;
  return true;
}

bool SettingsStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void SettingsStore::flush() {
  if (unsaved_) dirty_ = true;
  persistIfDirty();
}

void SettingsStore::keepInMemory(const std::string& why) {
  if (inMemoryOnly()) return;
  // What was played before is saved first.
  flush();
  keepOffDisk_ = true;
  if (log_) log_("settings: " + why + "; " + path_ + " is left as it is and settings are kept in memory only");
}

void SettingsStore::persistIfDirty() {
  if (!dirty_) return;
  // A failed write is not retried every frame: the next change tries again.
  dirty_ = false;
  if (inMemoryOnly()) return;
  write();
}

std::string SettingsStore::defaultFolder() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/') return std::string(x) + "/bayline";
  std::string home;
  if (const char* h = std::getenv("HOME"); h && *h == '/') home = h;
  else if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir && *user->pw_dir == '/')
    home = user->pw_dir;
  return home.empty() ? std::string() : home + "/.local/share/bayline";
}

bool SettingsStore::load() {
  using Status = PlainFile::Contents::Status;
  const PlainFile::Contents file = PlainFile::read(path_, kMaxFileBytes);
  std::string reason;
  switch (file.status) {
    case Status::Missing: return true;  // first run
    case Status::Unreadable:
      // Not the file's fault (no permission, a failing disk, no file handles
      // or memory left): it stays where it is, untouched, for the next start.
      keepOffDisk_ = true;
      log_("settings: " + path_ + " cannot be read (" + std::strerror(file.error) +
           "); it is left as it is, play goes on and settings are kept in memory only");
      return false;
    case Status::NotRegular: reason = "is not a regular file"; break;
    case Status::TooLarge:
      reason = "is " + std::to_string(file.size) + " bytes, far larger than a settings file";
      break;
    case Status::Read: {
      SettingsJson::Parsed parsed = SettingsJson::parse(file.text);
      if (!parsed.refusal.empty()) {
        reason = parsed.refusal;
        break;
      }
      values_ = std::move(parsed.values);
      for (const auto& skipped : parsed.skipped)
        log_("settings: key \"" + skipped.key + "\" in " + path_ + " " + skipped.why +
             "; skipped, the key reads as on a first run");
      copyBeforeRewrite_ = !parsed.skipped.empty();
      return true;
    }
  }
  if (access_ == Access::ReadOnly) {
    log_("settings: " + path_ + " " + reason +
         "; left as it is (another game is using the folder), started with "
         "fresh settings that stay in memory");
    return false;
  }
  // Keep the bad file for whoever wants to look at it; start as a first run.
  const std::string aside = asideName();
  if (!aside.empty() && std::rename(path_.c_str(), aside.c_str()) == 0) {
    log_("settings: " + path_ + " " + reason + "; moved it to " + aside + " and started with fresh settings");
    return false;
  }
  if (aside.empty()) errno = EEXIST;
  keepOffDisk_ = true;
  log_("settings: " + path_ + " " + reason + " and could not be moved aside (" + std::strerror(errno) +
       "); started with fresh settings that stay in memory, the file is left as it is");
  return false;
}

std::string SettingsStore::asideName() const {
  for (int n = 1; n < 10000; ++n) {
    std::string aside = path_ + ".corrupt-" + std::to_string(n);
    if (!exists(aside)) return aside;
  }
  return {};
}

bool SettingsStore::keepCopyOfOriginal(std::string& kept) {
  const std::string aside = asideName();
  if (aside.empty()) return false;
  kept = aside;
  if (::link(path_.c_str(), aside.c_str()) == 0) return true;
  // No hard links on this file system: copy the bytes.
  const PlainFile::Contents original = PlainFile::read(path_, kMaxFileBytes);
  if (original.status != PlainFile::Contents::Status::Read) {
    kept.clear();
    return original.status == PlainFile::Contents::Status::Missing;  // already gone: nothing left to keep
  }
  std::string error;
  return PlainFile::writeAtomically(aside, original.text, error);
}

void SettingsStore::failWrite(const std::string& why) {
  unsaved_ = true;
  if (writeFailedReported_) return;
  writeFailedReported_ = true;
  log_("settings: " + why + "; play goes on and settings are kept in memory only");
}

bool SettingsStore::write() {
  const std::string data = SettingsJson::write(values_);
  // The next start reads no more than this: a bigger file would cost the
  // player everything in it.
  if (data.size() > static_cast<size_t>(kMaxFileBytes)) {
    failWrite(std::to_string(values_.size()) + " keys would take " + std::to_string(data.size()) +
              " bytes, more than a settings file may hold (" + std::to_string(kMaxFileBytes) + "); " + path_ +
              " keeps what was last saved");
    return false;
  }
  if (copyBeforeRewrite_) {
    std::string kept;
    if (!keepCopyOfOriginal(kept)) {
      failWrite("cannot keep a copy of " + path_ + " before rewriting it without its bad values");
      return false;
    }
    copyBeforeRewrite_ = false;
    if (!kept.empty()) log_("settings: kept " + path_ + " as it was, bad values included, in " + kept);
  }
  const std::string folder = PlainFile::folderOf(path_);
  std::string error;
  if (!makeFolders(folder)) {
    failWrite("cannot create folder " + folder + ": " + std::strerror(errno));
    return false;
  }
  if (!PlainFile::writeAtomically(path_, data, error)) {
    failWrite(error);
    return false;
  }
  unsaved_ = false;
  return true;
}

}  // namespace bl
