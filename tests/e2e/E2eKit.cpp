#include "E2eKit.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace bl::e2e {

DataFolder::DataFolder(const std::string& tag) {
  std::string pattern = (std::filesystem::temp_directory_path() / ("bayline-e2e-" + tag + "-XXXXXX")).string();
  if (mkdtemp(pattern.data())) path_ = pattern;
  EXPECT_FALSE(path_.empty()) << "cannot make a temp folder";
}

DataFolder::~DataFolder() {
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

Game::Game(const std::string& dataDir, const std::string& scene) {
  GameApp::Options options;
  options.dataDir = dataDir;
  options.contentDir = std::string(BAYLINE_SOURCE_DIR) + "/content";
  options.recordingAds = true;
  app_ = std::make_unique<GameApp>(options);
  runner_ = std::make_unique<HeadlessRunner>(*app_, kFps);
  script_ = std::make_unique<ControlScript>(*runner_);
  std::string error;
  EXPECT_TRUE(app_->start(scene, error)) << error;
}

std::string Game::run(const std::string& line) {
  std::string answer = script_->execute(line);
  EXPECT_EQ(answer.rfind("error", 0), std::string::npos) << line << " -> " << answer;
  return answer;
}

bool Game::runUntil(const std::function<bool()>& done, float seconds) {
  for (int frame = 0; frame < static_cast<int>(seconds * kFps); ++frame) {
    if (done()) return true;
    runner_->runFrames(1);
  }
  return done();
}

bool Game::shown(const std::string& path) {
  return script_->execute("state " + path).find(" active=1") != std::string::npos;
}

std::string GameBinary::path() {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "bayline").string();
}

GameBinary::GameBinary(const std::vector<std::string>& args) {
  std::vector<std::string> store{path()};
  store.insert(store.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : store) argv.push_back(a.data());
  argv.push_back(nullptr);
  int fromGame[2], toGame[2];
  if (pipe(fromGame) != 0) return;
  if (pipe(toGame) != 0) {
    close(fromGame[0]);
    close(fromGame[1]);
    return;
  }
  pid_ = fork();
  if (pid_ == 0) {
    // Only plain system calls between fork and exec.
    dup2(toGame[0], STDIN_FILENO);
    dup2(fromGame[1], STDOUT_FILENO);
    int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, STDERR_FILENO);
    for (int fd : {fromGame[0], fromGame[1], toGame[0], toGame[1]}) close(fd);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(fromGame[1]);
  close(toGame[0]);
  out_ = fromGame[0];
  in_ = toGame[1];
}

GameBinary::~GameBinary() {
  if (pid_ > 0 && !reaped_) {
    kill9();
    wait();
  }
  if (out_ >= 0) close(out_);
  if (in_ >= 0) close(in_);
}

std::string GameBinary::ask(const std::string& text, int timeoutMs) {
  std::string all = text + "\n";
  for (size_t done = 0; done < all.size();) {
    ssize_t n = write(in_, all.data() + done, all.size() - done);
    if (n <= 0) return "";
    done += static_cast<size_t>(n);
  }
  return line(timeoutMs);
}

std::string GameBinary::line(int timeoutMs) {
  for (;;) {
    if (auto cut = pending_.find('\n'); cut != std::string::npos) {
      std::string line = pending_.substr(0, cut);
      pending_.erase(0, cut + 1);
      return line;
    }
    pollfd p{out_, POLLIN, 0};
    if (out_ < 0 || poll(&p, 1, timeoutMs) <= 0) return "";
    char buffer[4096];
    ssize_t n = read(out_, buffer, sizeof buffer);
    if (n <= 0) return "";
    pending_.append(buffer, static_cast<size_t>(n));
  }
}

void GameBinary::kill9() {
  if (pid_ > 0 && !reaped_) ::kill(pid_, SIGKILL);
}

int GameBinary::wait() {
  if (pid_ > 0 && !reaped_) {
    waitpid(pid_, &status_, 0);
    reaped_ = true;
  }
  return status_;
}

}  // namespace bl::e2e
