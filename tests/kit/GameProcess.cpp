/*
 * Runs the game as a child process with three pipes: one feeds its stdin, one brings stdout back
 * to answer(), and one carries stderr to a thread that copies it to a file. send() and answer()
 * work on the pipe ends directly, and pending_ keeps bytes that were read but not yet handed out.
 * wait() reaps the child and joins the copier, and the destructor kills a child nobody waited for.
 * When a root test asks for an unprivileged child, the game and its content are first copied to a
 * folder that user can enter, and the child runs that copy.
 */
#include "kit/GameProcess.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace bl::test {

namespace fs = std::filesystem;

std::string gameBinary() {
  // Test programs live in <build>/tests/, the game in <build>/.
  return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "bayline").string();
}

// A line with several hits counts once, because the comparison adds 0 or 1: "a" in the lines "aa",
// "b", "ab" gives 2.
int countLines(const std::string& text, const std::string& needle) {
  int count = 0;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) count += line.find(needle) != std::string::npos;
  return count;
}

namespace {

// Runs `check` in a child that dropped to the unprivileged user; whether it
// returned true there.
template <class Check>
bool trueForUnprivileged(Check check) {
  // The check needs its own process because a full setuid() away from root cannot be undone, and
  // the test program must stay root.
  pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    gid_t group = kUnprivilegedId;
    // Groups and gid change while the process is still root; after setuid() it would no longer be
    // allowed to change them. Exit code 2 reads as false in the parent, like a failed check.
    if (::setgroups(1, &group) != 0 || ::setgid(kUnprivilegedId) != 0 || ::setuid(kUnprivilegedId) != 0) ::_exit(2);
    ::_exit(check() ? 0 : 1);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The game and its content where the unprivileged user can reach them;
// removed when the test program ends.
struct ReachableGame {
  // After construction either `why` is filled or the three paths are, so an empty `binary` means
  // there is no copy.
  std::string folder, binary, content, why;

  ReachableGame() {
    std::error_code ec;
    std::vector<fs::path> candidates = {fs::temp_directory_path(ec), "/tmp", "/var/tmp", "/dev/shm"};
    const std::string tests = fs::temp_directory_path(ec).string();
    // access() answers for the calling user, so it has to run in the dropped child; asked as root
    // it would tell nothing about the other user. On a folder, X_OK means it may be entered.
    if (!trueForUnprivileged([&] { return ::access(tests.c_str(), X_OK) == 0; })) {
      why = "the temp folder " + tests + " (where the tests' data goes) cannot be entered by user " +
            std::to_string(kUnprivilegedId);
      return;
    }
    for (const fs::path& parent : candidates) {
      if (parent.empty()) continue;
      // The pid keeps test programs that run at the same time apart; the removal clears what an
      // earlier process with the same pid left behind.
      const fs::path made = parent / ("bayline-rel-game-" + std::to_string(::getpid()));
      fs::remove_all(made, ec);
      // create_directories() returns false for a folder that already exists, so a leftover that
      // could not be removed rules this candidate out. The chmod is needed because the umask may
      // have narrowed the mode.
      if (!fs::create_directories(made, ec) || ::chmod(made.c_str(), 0755) != 0) continue;
      const fs::path exe = made / "bayline";
      fs::copy_file(gameBinary(), exe, ec);
      if (!ec) fs::copy(shippedContent(), made / "content", fs::copy_options::recursive, ec);
      const std::string exePath = exe.string(), build = (made / "content" / "build.json").string();
      // A finished copy is not enough: a parent folder may be closed to the user or its mount may
      // forbid execution. build.json serves as the sample for the content.
      if (!ec && trueForUnprivileged(
                     [&] { return ::access(exePath.c_str(), X_OK) == 0 && ::access(build.c_str(), R_OK) == 0; })) {
        // Set on success alone, so the destructor removes the copy in use; rejected attempts are
        // removed within the loop.
        folder = made.string();
        binary = exePath;
        content = (made / "content").string();
        return;
      }
      fs::remove_all(made, ec);
    }
    why = "no folder that user " + std::to_string(kUnprivilegedId) + " can reach could hold a copy of the game";
  }
  ~ReachableGame() {
    std::error_code ec;
    if (!folder.empty()) fs::remove_all(folder, ec);
  }
};

const ReachableGame& reachableGame() {
  // The copy is made on the first call and shared by later ones; a static's destructor removes it
  // when the program exits normally.
  static const ReachableGame game;
  return game;
}

}  // namespace

bool canRunUnprivileged(std::string& why) {
  if (::geteuid() != 0) return true;
  why = reachableGame().why;
  return why.empty();
}

GameProcess::GameProcess(const Launch& launch, const std::string& stderrPath) {
  // Without root there is no user to drop to, so the request is ignored and the child runs the
  // build's own binary.
  const bool drop = launch.asUnprivileged && ::geteuid() == 0;
  if (drop && reachableGame().binary.empty())
    throw std::runtime_error("no copy of the game for an unprivileged child: " + reachableGame().why);
  // Everything the child needs is built before the fork: between fork and
  // exec only plain system calls are made.
  std::vector<std::string> argStore{drop ? reachableGame().binary : gameBinary()};
  if (launch.scripted) argStore.insert(argStore.end(), {"--headless", "--script", "-"});
  argStore.insert(argStore.end(), launch.args.begin(), launch.args.end());
  std::vector<std::string> envStore;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    std::string name = entry.substr(0, entry.find('='));
    // Names are compared up to the '='. With A=1 inherited and A=2 in launch.env, the inherited
    // entry is left out and the child sees A once.
    bool replaced = std::any_of(launch.env.begin(), launch.env.end(),
                                [&](const std::string& mine) { return mine.substr(0, mine.find('=')) == name; });
    if (!replaced) envStore.push_back(entry);
  }
  envStore.insert(envStore.end(), launch.env.begin(), launch.env.end());
  if (drop) {
    // The content of the copy, unless the test chose its own.
    const bool chosen = std::any_of(launch.env.begin(), launch.env.end(),
                                    [](const std::string& e) { return e.rfind("BAYLINE_CONTENT_DIR=", 0) == 0; });
    if (!chosen) {
      std::erase_if(envStore, [](const std::string& e) { return e.rfind("BAYLINE_CONTENT_DIR=", 0) == 0; });
      envStore.push_back("BAYLINE_CONTENT_DIR=" + reachableGame().content);
    }
  }
  // These pointers lead into the strings of argStore and envStore, so they are taken after the
  // last insertion; a vector that grew later would move its strings and leave them dangling.
  std::vector<char*> argv, envp;
  for (auto& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);

  int in[2], out[2], errPipe[2];
  // Close-on-exec keeps the original pipe ends out of the game, while the dup2() copies on 0, 1
  // and 2 stay open. A game that inherited in[1] would never see the end of its own script.
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe failed");
  const std::string errorFile = stderrPath.empty() ? std::string("/dev/null") : stderrPath;
  int file = ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (file < 0) throw std::runtime_error("cannot create " + stderrPath);
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::dup2(errPipe[1], 2);
    if (!launch.workingDir.empty() && ::chdir(launch.workingDir.c_str()) != 0) ::_exit(126);
    // The game starts as a shell starts it: the SIGPIPE this process ignores
    // (below) would otherwise be ignored by the game too.
    ::signal(SIGPIPE, SIG_DFL);
    if (launch.fileSizeLimit > 0) {
      ::signal(SIGXFSZ, SIG_IGN);
      // The hard limit is set too, so an unprivileged child cannot raise it again. The ignored
      // SIGXFSZ carries over the exec, as a handler would not.
      struct rlimit limit = {static_cast<rlim_t>(launch.fileSizeLimit), static_cast<rlim_t>(launch.fileSizeLimit)};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
    }
    if (drop) {
      gid_t group = kUnprivilegedId;
      if (::setgroups(1, &group) != 0 || ::setgid(kUnprivilegedId) != 0 || ::setuid(kUnprivilegedId) != 0) ::_exit(126);
    }
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  ::close(errPipe[1]);
  // The thread owns both descriptors and closes them. Its read ends when the last write end is
  // closed, which is why the parent closed errPipe[1] first; otherwise the join in wait() would
  // hang.
  stderrCopier_ = std::thread([from = errPipe[0], file] {
    char buf[4096];
    ssize_t n;
    while ((n = ::read(from, buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
      if (n > 0 && ::write(file, buf, static_cast<size_t>(n)) != n) break;
    ::close(from);
    ::close(file);
  });
  toChild_ = in[1];
  fromChild_ = out[0];
  // A child that died must not kill us with SIGPIPE when we write to it.
  ::signal(SIGPIPE, SIG_IGN);
}

GameProcess::~GameProcess() {
  // Once reaped, the pid may belong to another process and must not be signalled. wait() also
  // joins the copier, as destroying a joinable std::thread ends the program.
  if (!reaped_) {
    ::kill(pid_, SIGKILL);
    wait();
  }
  if (toChild_ >= 0) ::close(toChild_);
  if (fromChild_ >= 0) ::close(fromChild_);
}

bool GameProcess::send(const std::string& lines) {
  if (toChild_ < 0) return false;
  std::string data = lines + "\n";
  size_t done = 0;
  // A pipe may take just part of the data, so the loop goes on from `done`.
  while (done < data.size()) {
    ssize_t n = ::write(toChild_, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Reads do not follow line ends: if "ok\nsta" arrives, "ok" is returned and "sta" waits in
// pending_ until the rest of its line comes. An empty answer line looks the same to the caller as
// a time-out.
std::string GameProcess::answer(int timeoutMs) {
  while (true) {
    size_t cut = pending_.find('\n');
    if (cut != std::string::npos) {
      std::string line = pending_.substr(0, cut);
      pending_.erase(0, cut + 1);
      return line;
    }
    struct pollfd p = {fromChild_, POLLIN, 0};
    int ready = ::poll(&p, 1, timeoutMs);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return {};
    char buf[4096];
    ssize_t n = ::read(fromChild_, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return {};
    pending_.append(buf, static_cast<size_t>(n));
  }
}

// Returns the next unread line, so earlier answers must have been read for the reply to match the
// question.
std::string GameProcess::ask(const std::string& line, int timeoutMs) {
  if (!send(line)) return {};
  return answer(timeoutMs);
}

void GameProcess::closeScript() {
  if (toChild_ >= 0) ::close(toChild_);
  // Marks the pipe as closed, so send() returns false and the destructor does not close the number
  // twice.
  toChild_ = -1;
}

void GameProcess::kill9() { ::kill(pid_, SIGKILL); }

int GameProcess::wait() {
  // Later calls skip waitpid() and return the stored status.
  if (!reaped_) {
    while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
    }
    reaped_ = true;
  }
  // The child is gone, so its end of the pipe is closed and the copy ends
  // (unless a grandchild kept it: the game starts none).
  if (stderrCopier_.joinable()) stderrCopier_.join();
  return status_;
}

long GameProcess::residentKb() const {
  std::ifstream statm("/proc/" + std::to_string(pid_) + "/statm");
  long size = 0, resident = 0;
  // statm counts pages: with 4096-byte pages, 1000 resident pages give 4000 KiB. If the file
  // cannot be read, the result is 0.
  statm >> size >> resident;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

bool exitedCleanly(int waitStatus) { return WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) == 0; }

std::string describeStatus(int waitStatus) {
  if (WIFEXITED(waitStatus)) return "exit status " + std::to_string(WEXITSTATUS(waitStatus));
  if (WIFSIGNALED(waitStatus)) return std::string("signal ") + ::strsignal(WTERMSIG(waitStatus));
  return "status " + std::to_string(waitStatus);
}

}  // namespace bl::test
