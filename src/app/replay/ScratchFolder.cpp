#include "app/replay/ScratchFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <system_error>
#include <vector>

#include "platform/DataFolderLock.h"

namespace bl {

namespace fs = std::filesystem;

namespace {

// mkdtemp's six characters.
constexpr size_t kRandomPart = 6;

// What stops a run from outside: Ctrl-C, kill, the terminal closing, the
// reader of its output going away (`bayline --autoplay | head`).
constexpr int kStops[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

// The folders the signal handler removes. Only plain system calls touch
// them there; a slot is filled before it is marked used and unmarked before
// it is emptied.
struct Slot {
  volatile sig_atomic_t used = 0;
  int fd = -1;
  char path[4096] = {};
};
Slot slots[8];

// Empties the folder open as `fd` (the game keeps its files flat in it) and
// removes it. Entries removed while the folder is read can hide others from
// that read, so it is read again until nothing is left.
void removeFolder(int fd, const char* path) {
  struct dirent64 buffer[16];
  const char* bytes = reinterpret_cast<const char*>(buffer);
  for (int pass = 0; pass < 8; ++pass) {
    bool removed = false;
    ::lseek(fd, 0, SEEK_SET);
    ssize_t n;
    while ((n = ::getdents64(fd, buffer, sizeof buffer)) > 0) {
      for (ssize_t at = 0; at < n;) {
        const auto* entry = reinterpret_cast<const struct dirent64*>(bytes + at);
        at += entry->d_reclen;
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        removed |= ::unlinkat(fd, name, 0) == 0;
      }
    }
    if (!removed) break;
  }
  ::rmdir(path);
}

void onStop(int signal) {
  for (Slot& slot : slots)
    if (slot.used) removeFolder(slot.fd, slot.path);
  // Then stop as the signal would have stopped us.
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

// Once, and only over the default action: a handler someone else set (a
// window library's) is left as it is.
void installHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (int signal : kStops) {
    struct sigaction now;
    if (::sigaction(signal, nullptr, &now) != 0 || now.sa_handler != SIG_DFL) continue;
    struct sigaction mine;
    std::memset(&mine, 0, sizeof mine);
    mine.sa_handler = onStop;
    sigemptyset(&mine.sa_mask);
    for (int other : kStops) sigaddset(&mine.sa_mask, other);
    ::sigaction(signal, &mine, nullptr);
  }
}

bool isScratchName(const std::string& name, const std::string& prefix) {
  if (name.size() != prefix.size() + kRandomPart || name.compare(0, prefix.size(), prefix) != 0) return false;
  for (size_t i = prefix.size(); i < name.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

std::string prefixOf(const std::string& tag) { return "bayline-" + tag + "-"; }

}  // namespace

std::string ScratchFolder::parentFolder() {
  std::error_code ec;
  fs::path parent = fs::temp_directory_path(ec);
  return ec ? std::string("/tmp") : parent.string();
}

ScratchFolder::ScratchFolder(const std::string& tag) {
  const std::string parent = parentFolder();
  sweep(parent, tag, std::time(nullptr));
  installHandlers();
  // A stop between making the folder and noting it for the handler would
  // leave it behind: the signals wait until it is noted.
  sigset_t stops, before;
  sigemptyset(&stops);
  for (int signal : kStops) sigaddset(&stops, signal);
  ::pthread_sigmask(SIG_BLOCK, &stops, &before);
  std::string pattern = parent + "/" + prefixOf(tag) + std::string(kRandomPart, 'X');
  if (::mkdtemp(pattern.data())) {
    path_ = pattern;
    for (int i = 0; i < static_cast<int>(std::size(slots)); ++i) {
      Slot& slot = slots[i];
      if (slot.used || path_.size() >= sizeof slot.path) continue;
      slot.fd = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (slot.fd < 0) break;
      std::memcpy(slot.path, path_.c_str(), path_.size() + 1);
      slot.used = 1;
      slot_ = i;
      break;
    }
  } else {
    why_ = "cannot make a folder in " + parent + ": " + std::strerror(errno);
  }
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

ScratchFolder::~ScratchFolder() {
  if (slot_ >= 0) {
    slots[slot_].used = 0;
    ::close(slots[slot_].fd);
    slots[slot_].fd = -1;
  }
  std::error_code ec;
  if (!path_.empty()) fs::remove_all(path_, ec);
}

int ScratchFolder::sweep(const std::string& parent, const std::string& tag, std::time_t now) {
  const std::string prefix = prefixOf(tag);
  DIR* dir = ::opendir(parent.c_str());
  if (!dir) return 0;
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (!isScratchName(name, prefix)) continue;
    const std::string path = parent + "/" + name;
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) continue;
    if (now - st.st_mtime < kStaleSeconds || DataFolderLock::inUse(path)) continue;
    stale.push_back(path);
  }
  ::closedir(dir);
  int removed = 0;
  for (const auto& path : stale) {
    std::error_code ec;
    // remove_all takes links inside as links: it never follows one out.
    fs::remove_all(path, ec);
    removed += !ec;
  }
  return removed;
}

}  // namespace bl
