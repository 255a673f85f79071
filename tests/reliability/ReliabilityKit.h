#pragma once
// Shared pieces of the reliability tests: throw-away folders, whole-file
// reads and writes, and the real game binary run headless with its control
// script on a pipe, so faults are met the way a player meets them.
#include <sys/types.h>

#include <string>
#include <thread>
#include <vector>

namespace bl::reliability {

// A fresh folder under the temp directory, removed with the object. Its
// mode is 0755 so a child that dropped its privileges can still reach it.
class TempFolder {
 public:
  explicit TempFolder(const std::string& tag);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& text);
bool fileExists(const std::string& path);
// Names in `folder`, sorted.
std::vector<std::string> listFolder(const std::string& folder);
// The shipped content folder of the source tree.
std::string shippedContent();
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
  Launch() = default;
  explicit Launch(std::vector<std::string> arguments) : args(std::move(arguments)) {}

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
// stdout answers come back line by line. Its stderr is copied to a file by
// a thread of ours (through a pipe, so a file-size limit on the child cannot
// cut its messages short); the file is complete once wait() returned.
class GameProcess {
 public:
  explicit GameProcess(const Launch& launch, const std::string& stderrPath);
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

}  // namespace bl::reliability
