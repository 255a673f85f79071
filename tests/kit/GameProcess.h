#pragma once
// The real game binary of this build run as a child process, its control
// script (or other input) on a pipe and its answers read line by line, so
// tests meet the game the way a player or a shell meets it.
#include <sys/types.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "kit/TempFolder.h"

namespace bl::test {

// The game binary of the build this test program belongs to.
std::string gameBinary();
// Lines of `text` that contain `needle`.
int countLines(const std::string& text, const std::string& needle);

// The unprivileged user a root test drops to ("nobody").
constexpr unsigned kUnprivilegedId = 65534;
// Whether a child can run the game as kUnprivilegedId (always, when we are
// not root). The checkout may sit where that user cannot enter (a root
// user's home, a `mktemp -d` folder), so the game binary and the shipped
// content are copied once to a folder the user can reach; false with
// `why` when no such folder can be made, or the temp folder the tests'
// data goes in cannot be reached either.
bool canRunUnprivileged(std::string& why);

// How the child is started, beyond its arguments.
struct Launch {
  Launch(std::vector<std::string> arguments = {}) : args(std::move(arguments)) {}

  std::vector<std::string> args;  // after the program name (and the script options)
  std::vector<std::string> env;   // NAME=VALUE added to (or replacing in) ours
  // Drop to kUnprivilegedId before starting (only when we are root): file
  // modes then bind the game as they bind a player. The child runs the
  // reachable copy of the game (see canRunUnprivileged, which the test
  // checks first) with that copy's content.
  bool asUnprivileged = false;
  // Bytes a file may grow to (RLIMIT_FSIZE); 0 for no limit. SIGXFSZ is
  // ignored, so a write past the limit fails with EFBIG as on a full disk.
  long fileSizeLimit = 0;
  // "--headless --script -" before `args`: answers come back on stdout.
  // Off, the binary runs with `args` alone (and its stdin on the pipe).
  bool scripted = true;
  // The child's current folder; "" for ours.
  std::string workingDir;
};

// The game binary, headless, reading its control script from a pipe;
// stdout answers come back line by line. Its stderr is copied to the file
// `stderrPath` ("" drops it) by a thread of ours (through a pipe, so a
// file-size limit on the child cannot cut its messages short); the file is
// complete once wait() returned.
class GameProcess {
 public:
  explicit GameProcess(const Launch& launch, const std::string& stderrPath = {});
  ~GameProcess();
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  pid_t pid() const { return pid_; }
  // Writes lines (each gets its line break); false once the pipe is closed.
  bool send(const std::string& lines);
  // The next answer line; "" at the end of output or after `timeoutMs`.
  std::string answer(int timeoutMs = 120000);
  std::string ask(const std::string& line, int timeoutMs = 120000);
  // Closes the script: the game persists and exits.
  void closeScript();
  void kill9();
  // Waits for the exit; the raw wait status.
  int wait();
  // Resident memory of the running child in KiB, from /proc.
  long residentKb() const;

 private:
  pid_t pid_ = -1;
  int toChild_ = -1;
  int fromChild_ = -1;
  std::thread stderrCopier_;
  std::string pending_;
  bool reaped_ = false;
  int status_ = 0;
};

// Exit status 0 and no signal.
bool exitedCleanly(int waitStatus);
std::string describeStatus(int waitStatus);

}  // namespace bl::test
