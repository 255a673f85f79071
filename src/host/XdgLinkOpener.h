#pragma once
// Opens web pages in the desktop's browser through xdg-open, spawned with an
// argument vector: the address is never seen by a shell.
#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/System.h"

namespace bl::host {

class XdgLinkOpener : public LinkOpener {
 public:
  // `program` is looked up on PATH; tests point it at a recorder.
  explicit XdgLinkOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
  // Starts the program and returns at once; finished children are reaped
  // at the next call so none is left a zombie. Failures go to stderr (the engine has
  // already checked and logged the address).
  void open(const std::string& url) override;
  // The last spawn's outcome (0 when it started), for tests.
  int lastError() const { return lastError_; }
  // The last child started (tests wait for it); 0 before any.
  pid_t lastChild() const { return children_.empty() ? 0 : children_.back(); }

 private:
  void reapFinished();
  std::string program_;
  int lastError_ = 0;
  std::vector<pid_t> children_;
};

}  // namespace bl::host
