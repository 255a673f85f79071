/* Loaded into the game with LD_PRELOAD by the reliability tests: makes the
 * opening or the reading of one file fail with a chosen error, as a failing
 * disk or an exhausted machine would.
 *   BAYLINE_FAIL_PATH   the file, as the game names it when it opens it
 *   BAYLINE_FAIL_CALL   "open" or "read"
 *   BAYLINE_FAIL_ERRNO  the error number (EIO, EMFILE, ...)
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

static int failing_fd = -1;

static int wanted(const char* call) {
  const char* c = getenv("BAYLINE_FAIL_CALL");
  return c && strcmp(c, call) == 0;
}

static int is_target(const char* path) {
  const char* p = getenv("BAYLINE_FAIL_PATH");
  return p && path && strcmp(p, path) == 0;
}

static int chosen_errno(void) {
  const char* e = getenv("BAYLINE_FAIL_ERRNO");
  return e ? atoi(e) : EIO;
}

typedef int (*open_fn)(const char*, int, ...);

static int open_with(const char* name, const char* path, int flags, mode_t mode) {
  if (is_target(path) && wanted("open")) {
    errno = chosen_errno();
    return -1;
  }
  open_fn real = (open_fn)dlsym(RTLD_NEXT, name);
  int fd = real(path, flags, mode);
  if (fd >= 0 && is_target(path)) failing_fd = fd;
  return fd;
}

static mode_t mode_of(int flags, va_list ap) {
  return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(ap, mode_t) : 0;
}

int open(const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  mode_t mode = mode_of(flags, ap);
  va_end(ap);
  return open_with("open", path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  mode_t mode = mode_of(flags, ap);
  va_end(ap);
  return open_with("open64", path, flags, mode);
}

ssize_t read(int fd, void* buffer, size_t count) {
  if (fd >= 0 && fd == failing_fd && wanted("read")) {
    errno = chosen_errno();
    return -1;
  }
  ssize_t (*real)(int, void*, size_t) = (ssize_t(*)(int, void*, size_t))dlsym(RTLD_NEXT, "read");
  return real(fd, buffer, count);
}

int close(int fd) {
  if (fd == failing_fd) failing_fd = -1;
  int (*real)(int) = (int (*)(int))dlsym(RTLD_NEXT, "close");
  return real(fd);
}
