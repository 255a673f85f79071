#include "platform/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

namespace bl {

namespace {

std::string lockPath(const std::string& folder) { return folder + "/" + DataFolderLock::kFileName; }

// The holder's process id as it wrote it; "" when unreadable.
std::string holderOf(int fd) {
  char buf[32];
  ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
  if (n <= 0) return {};
  std::string id;
  for (ssize_t i = 0; i < n && std::isdigit(static_cast<unsigned char>(buf[i])); ++i) id += buf[i];
  return id;
}

}  // namespace

DataFolderLock::DataFolderLock(const std::string& folder) {
  const std::string path = lockPath(folder);
  bool writable = true;
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd_ < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    // A read-only folder may still hold the file from an earlier game; a
    // lock needs no write access.
    writable = false;
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  }
  if (fd_ < 0) {
    if (errno == ENOENT || errno == EACCES || errno == EROFS || errno == EPERM || errno == ENOTDIR) {
      state_ = State::Unwritable;
    } else {
      state_ = State::Failed;
      problem_ = "cannot open " + path + ": " + std::strerror(errno);
    }
    return;
  }
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) {
      state_ = State::HeldByOther;
      const std::string holder = holderOf(fd_);
      problem_ = "another game " + (holder.empty() ? std::string() : "(process " + holder + ") ") + "is using it";
    } else {
      state_ = State::Failed;
      problem_ = "cannot lock " + path + ": " + std::strerror(errno);
    }
    ::close(fd_);
    fd_ = -1;
    return;
  }
  state_ = State::Held;
  // The id only makes a second game's message clearer: a failed write
  // changes nothing else.
  const std::string id = std::to_string(::getpid()) + "\n";
  if (writable && ::ftruncate(fd_, 0) == 0) (void)!::pwrite(fd_, id.data(), id.size(), 0);
}

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

bool DataFolderLock::inUse(const std::string& folder) {
  int fd = ::open(lockPath(folder).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  const bool busy = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return busy;
}

}  // namespace bl
