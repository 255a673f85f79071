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

SettingsStore::SettingsStore(std::string path, std::function<void(const std::string&)> log)
    : path_(std::move(path)), log_(std::move(log)) {
  if (!log_) log_ = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
  removeStaleTempFiles(path_);
  load();
}

int32_t SettingsStore::getInt(std::string_view key, int32_t defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void SettingsStore::setInt(std::string_view key, int32_t value) {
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

void SettingsStore::flush() { persistIfDirty(); }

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
  std::FILE* f = std::fopen(path_.c_str(), "rb");
  std::string reason;
  std::string text;
  if (!f) {
    if (errno == ENOENT || errno == ENOTDIR) return true;  // first run
    reason = std::string("cannot be read (") + std::strerror(errno) + ")";
  } else {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    const bool readError = std::ferror(f) != 0;
    std::fclose(f);
    if (readError) reason = "cannot be read";
  }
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
          log_("settings: key \"" + key + "\" in " + path_ + " holds " + value.dump() +
               ", not a 32-bit integer; skipped");
          continue;
        }
        values_[key] = static_cast<int32_t>(v);
      }
      return true;
    }
  }
  // Keep the bad file for whoever wants to look at it; start as a first run.
  for (int n = 1; n < 10000; ++n) {
    std::string aside = path_ + ".corrupt-" + std::to_string(n);
    if (exists(aside)) continue;
    if (std::rename(path_.c_str(), aside.c_str()) == 0) {
      log_("settings: " + path_ + " " + reason + "; moved it to " + aside + " and started with fresh settings");
      return false;
    }
    break;
  }
  keepOffDisk_ = true;
  log_("settings: " + path_ + " " + reason + " and could not be moved aside (" + std::strerror(errno) +
       "); started with fresh settings that stay in memory, the file is left as it is");
  return false;
}

bool SettingsStore::write() {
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
      return true;
    }
    if (ok) err = errno;
    ::unlink(temp.c_str());
    failure = "cannot write " + path_ + ": " + std::strerror(err);
  }
  if (!writeFailedReported_) {
    writeFailedReported_ = true;
    log_("settings: " + failure + "; play goes on and settings are kept in memory only");
  }
  return false;
}

}  // namespace bl
