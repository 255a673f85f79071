#include "platform/SettingsStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>

namespace bl {

namespace {

// Well-formed UTF-8 without control characters.
bool isStorableKey(std::string_view key) {
  for (size_t i = 0; i < key.size();) {
    const unsigned char c = static_cast<unsigned char>(key[i]);
    if (c < 0x20 || c == 0x7f) return false;
    size_t extra = 0;
    uint32_t cp = c;
    if (c >= 0x80) {
      if (c >= 0xc2 && c <= 0xdf) extra = 1, cp = c & 0x1f;
      else if (c >= 0xe0 && c <= 0xef) extra = 2, cp = c & 0x0f;
      else if (c >= 0xf0 && c <= 0xf4) extra = 3, cp = c & 0x07;
      else return false;
      if (i + extra >= key.size()) return false;
      for (size_t k = 1; k <= extra; ++k) {
        const unsigned char cc = static_cast<unsigned char>(key[i + k]);
        if ((cc & 0xc0) != 0x80) return false;
        cp = (cp << 6) | (cc & 0x3f);
      }
      // Overlong forms, surrogates and code points past U+10FFFF.
      if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10ffff)) ||
          (cp >= 0xd800 && cp <= 0xdfff))
        return false;
    }
    i += extra + 1;
  }
  return true;
}

std::string folderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// mkdir -p; false with errno set on failure.
bool makeFolders(const std::string& folder) {
  if (folder.empty() || folder == "." || folder == "/") return true;
  struct stat st;
  if (::stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode) || (errno = ENOTDIR, false);
  if (!makeFolders(folderOf(folder))) return false;
  return ::mkdir(folder.c_str(), 0755) == 0 || errno == EEXIST;
}

bool writeAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// A writer killed between creating its temp file and the rename leaves the
// temp file behind; the next start clears such leftovers.
void removeStaleTempFiles(const std::string& path) {
  const std::string folder = folderOf(path);
  const size_t slash = path.rfind('/');
  const std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + ".tmp-";
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (dirent* e = ::readdir(dir)) {
    if (std::strncmp(e->d_name, prefix.c_str(), prefix.size()) == 0) ::unlink((folder + "/" + e->d_name).c_str());
  }
  ::closedir(dir);
}

}  // namespace

SettingsStore::SettingsStore() = default;

SettingsStore::SettingsStore(std::string path, std::function<void(const std::string&)> log, Access access)
    : path_(std::move(path)), log_(std::move(log)), access_(access) {
  if (!log_) log_ = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
  // A temp file in a folder another game holds may be that game's write in
  // progress.
  if (access_ == Access::ReadWrite) removeStaleTempFiles(path_);
  else keepOffDisk_ = true;
  load();
}

int32_t SettingsStore::getInt(std::string_view key, int32_t defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void SettingsStore::setInt(std::string_view key, int32_t value) {
  // A key must survive the JSON file: one that is not well-formed UTF-8 (a
  // control script can send any bytes) would make every later persist fail.
  if (!isStorableKey(key)) {
    if (log_) log_("error: settings key refused: not well-formed text (" + std::to_string(key.size()) + " bytes)");
    return;
  }
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), value);
  } else {
    if (it->second == value) return;
    it->second = value;
  }
  dirty_ = true;
}

bool SettingsStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void SettingsStore::flush() {
  if (unsaved_) dirty_ = true;
  persistIfDirty();
}

void SettingsStore::persistIfDirty() {
  if (!dirty_) return;
  // A failed write is not retried every frame: the next change tries again.
  dirty_ = false;
  if (path_.empty() || keepOffDisk_) return;
  write();
}

std::string SettingsStore::defaultPath() {
  if (const char* p = std::getenv("BAYLINE_SETTINGS"); p && *p) return p;
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/') return std::string(x) + "/bayline/settings.json";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/bayline/settings.json";
  return "bayline/settings.json";
}

bool SettingsStore::load() {
  std::string reason;
  std::string text;
  // Non-blocking, so a named pipe put where the file should be cannot hang
  // the start; it is then refused as not a regular file.
  int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat st;
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return true;  // first run
    reason = std::string("cannot be read (") + std::strerror(errno) + ")";
  } else if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    reason = "is not a regular file";
  } else if (st.st_size > kMaxFileBytes) {
    reason = "is " + std::to_string(st.st_size) + " bytes, far larger than a settings file";
  } else {
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR)) {
      if (n > 0) text.append(buf, static_cast<size_t>(n));
      // The file grew while we read it: whatever wrote it is not this game.
      if (text.size() > static_cast<size_t>(kMaxFileBytes)) break;
    }
    if (n < 0) reason = std::string("cannot be read (") + std::strerror(errno) + ")";
    else if (text.size() > static_cast<size_t>(kMaxFileBytes)) reason = "grew past the size of a settings file";
  }
  if (fd >= 0) ::close(fd);
  if (reason.empty()) {
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) reason = "is not valid JSON";
    else if (!doc.is_object()) reason = "does not hold an object of keys";
    else {
      for (auto& [key, value] : doc.items()) {
        bool ok = false;
        int64_t v = 0;
        if (value.is_number_integer()) {
          // Unsigned values above int64 land here too and fail the range test.
          if (value.is_number_unsigned()) {
            uint64_t u = value.get<uint64_t>();
            ok = u <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
            v = static_cast<int64_t>(u);
          } else {
            v = value.get<int64_t>();
            ok = v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
          }
        } else if (value.is_number_float()) {
          double d = value.get<double>();
          ok = std::isfinite(d) && std::floor(d) == d && d >= std::numeric_limits<int32_t>::min() &&
               d <= std::numeric_limits<int32_t>::max();
          v = ok ? static_cast<int64_t>(d) : 0;
        }
        if (!ok) {
          std::string shown = value.dump();
          if (shown.size() > 80) shown = shown.substr(0, 77) + "...";
          log_("settings: key \"" + key + "\" in " + path_ + " holds " + shown +
               ", not a 32-bit integer; skipped, the key reads as on a first run");
          copyBeforeRewrite_ = true;
          continue;
        }
        values_[key] = static_cast<int32_t>(v);
      }
      return true;
    }
  }
  if (access_ == Access::ReadOnly) {
    log_("settings: " + path_ + " " + reason + "; left as it is (another game is using the folder), started with "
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
  std::FILE* in = std::fopen(path_.c_str(), "rb");
  if (!in) {
    kept.clear();
    return errno == ENOENT;  // already gone: nothing left to keep
  }
  std::string data;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, in)) > 0) data.append(buf, n);
  std::fclose(in);
  int fd = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
  ::close(fd);
  if (!ok) ::unlink(aside.c_str());
  return ok;
}

bool SettingsStore::write() {
  if (copyBeforeRewrite_) {
    std::string kept;
    if (!keepCopyOfOriginal(kept)) {
      if (!writeFailedReported_) {
        writeFailedReported_ = true;
        log_("settings: cannot keep a copy of " + path_ +
             " before rewriting it without its bad values; play goes on and settings are kept in memory only");
      }
      unsaved_ = true;
      return false;
    }
    copyBeforeRewrite_ = false;
    if (!kept.empty()) log_("settings: kept " + path_ + " as it was, bad values included, in " + kept);
  }
  nlohmann::json doc = nlohmann::json::object();
  for (auto& [key, value] : values_) doc[key] = value;
  const std::string data = doc.dump(2) + "\n";
  const std::string folder = folderOf(path_);
  std::string failure;
  std::string temp = path_ + ".tmp-XXXXXX";
  int fd = -1;
  if (!makeFolders(folder)) {
    failure = "cannot create folder " + folder + ": " + std::strerror(errno);
  } else if ((fd = ::mkstemp(temp.data())) < 0) {
    failure = std::string("cannot create a file in ") + folder + ": " + std::strerror(errno);
  } else {
    // The file must be whole on disk before its name replaces the old one,
    // and the rename itself must reach the disk before we call it done.
    bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
    int err = errno;
    ::close(fd);
    if (ok && std::rename(temp.c_str(), path_.c_str()) == 0) {
      int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
      if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
      }
      unsaved_ = false;
      return true;
    }
    if (ok) err = errno;
    ::unlink(temp.c_str());
    failure = "cannot write " + path_ + ": " + std::strerror(err);
  }
  unsaved_ = true;
  if (!writeFailedReported_) {
    writeFailedReported_ = true;
    log_("settings: " + failure + "; play goes on and settings are kept in memory only");
  }
  return false;
}

}  // namespace bl
