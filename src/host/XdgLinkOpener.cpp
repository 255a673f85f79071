#include "host/XdgLinkOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <vector>

extern char** environ;

namespace bl::host {

// xdg-open exits once the browser has started; an unreaped child would stay
// a zombie, so our own earlier children are collected whenever a link opens.
void XdgLinkOpener::reapFinished() {
  std::erase_if(children_, [](pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, WNOHANG) != 0;
  });
}

void XdgLinkOpener::open(const std::string& url) {
  reapFinished();
  // "--" is not given: xdg-open takes exactly one argument, and the engine
  // only passes http(s) addresses, which cannot start with '-'.
  char* argv[] = {const_cast<char*>(program_.c_str()), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  lastError_ = posix_spawnp(&pid, program_.c_str(), nullptr, nullptr, argv, environ);
  if (lastError_ == 0) children_.push_back(pid);
  if (lastError_ != 0) std::fprintf(stderr, "cannot start %s: %s\n", program_.c_str(), std::strerror(lastError_));
}

}  // namespace bl::host
