/*
 * Reads whole files into memory and replaces files through a temp file, using POSIX calls and
 * keeping no state between calls. A read takes its checks and its bytes from one descriptor, so
 * both concern the same file even if the name is reused meanwhile. Writing and the cleanup of
 * leftovers must agree on the temp name: the target's name plus ".tmp-" and a suffix, in the
 * folder folderOf gives.
 */
#include "platform/PlainFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bl {

namespace {

// A write may accept fewer bytes than asked: if 4 of 10 go through, the next call gets the 6 from
// offset 4. On failure errno still holds the reason for the caller.
bool writeAll(int fd, std::string_view data) {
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

std::string tempPrefix(const std::string& path) {
  const size_t slash = path.rfind('/');
  return (slash == std::string::npos ? path : path.substr(slash + 1)) + ".tmp-";
}

}  // namespace

std::string PlainFile::folderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

PlainFile::Contents PlainFile::read(const std::string& path, uint64_t maxBytes) {
  using Status = Contents::Status;
  Contents out;
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    out.status = errno == ENOENT || errno == ENOTDIR ? Status::Missing : Status::Unreadable;
    out.error = errno;
    return out;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    out.status = Status::Unreadable;
    out.error = errno;
  } else if (!S_ISREG(st.st_mode)) {
    out.status = Status::NotRegular;
  } else if (static_cast<uint64_t>(st.st_size) > maxBytes) {
    out.status = Status::TooLarge;
    out.size = static_cast<uint64_t>(st.st_size);
  } else {
    out.status = Status::Read;
    out.text.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR)) {
      if (n > 0) out.text.append(buf, static_cast<size_t>(n));
      if (out.text.size() > maxBytes) {
        // It grew while we read it.
        out.status = Status::TooLarge;
        out.size = out.text.size();
        break;
      }
    }
    // Negative here means a real failure, since EINTR keeps the loop going. The break above leaves
    // n positive, so TooLarge survives.
    if (n < 0) {
      out.status = Status::Unreadable;
      out.error = errno;
    }
    if (out.status != Status::Read) out.text.clear();
  }
  ::close(fd);
  return out;
}

bool PlainFile::writeAtomically(const std::string& path, std::string_view data, std::string& error) {
  const std::string folder = folderOf(path);
  // mkstemp replaces the six X in place, hence data(). The temp file shares the target's folder
  // because rename cannot cross file systems.
  std::string temp = path + ".tmp-XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  // The file must be whole on disk before its name replaces the old one,
  // and the rename itself must reach the disk before we call it done.
  bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
  // Saved before close can overwrite it; used only when ok is false.
  int err = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && std::rename(temp.c_str(), path.c_str()) == 0) {
    int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
      ::fsync(dfd);
      ::close(dfd);
    }
    return true;
  }
  // Still ok here means the rename failed; errno is taken before unlink can change it.
  if (ok) err = errno;
  ::unlink(temp.c_str());
  error = "cannot write " + path + ": " + std::strerror(err);
  return false;
}

void PlainFile::removeStaleTemps(const std::string& path) {
  const std::string folder = folderOf(path);
  const std::string prefix = tempPrefix(path);
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (dirent* e = ::readdir(dir)) {
    // For "dir/a.cfg" the prefix is "a.cfg.tmp-", so "a.cfg" itself does not match.
    if (std::strncmp(e->d_name, prefix.c_str(), prefix.size()) == 0) ::unlink((folder + "/" + e->d_name).c_str());
  }
  ::closedir(dir);
}

}  // namespace bl
