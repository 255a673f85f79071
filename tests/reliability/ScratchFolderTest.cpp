// Runs that must not touch the player's progress (the autopilot, replays)
// play on a scratch data folder of their own, and leave none behind: not at
// the end, not when stopped by a signal, and a folder left by a run killed
// outright is swept by the next run once nobody uses it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/replay/ScratchFolder.h"
#include "kit/GameProcess.h"
#include "kit/TempFolder.h"

namespace bl::test {
namespace {

namespace fs = std::filesystem;

// Gives `path` (a folder, or a link itself) a change time `age` seconds ago.
void makeOld(const std::string& path, int age) {
  struct timespec times[2];
  times[0].tv_sec = times[1].tv_sec = std::time(nullptr) - age;
  times[0].tv_nsec = times[1].tv_nsec = 0;
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// A replay of the main menu long enough to be stopped half way.
std::string longReplay() {
  return "bayline-replay 1\nseed 1\nscene MainMenu\nbegin\n"
         "f 3c888889 44a00000 44340000 00000000 00000000 0 00000000 00000000 00000000 00000000 00000000 0\n"
         "r 1000000\nend\n";
}

TEST(ScratchData, TheAutopilotLeavesThePlayersProgressAndNoFolderBehind) {
  TempFolder root("autoplay");
  const std::string tmp = root / "tmp";
  fs::create_directories(tmp);
  Launch launch;
  launch.scripted = false;
  launch.args = {"--autoplay", "truck"};
  launch.env = {"XDG_DATA_HOME=" + (root / "player"), "HOME=" + (root / "home"), "TMPDIR=" + tmp, "BAYLINE_DATA_DIR="};
  GameProcess game(launch, root / "stderr.txt");
  EXPECT_EQ(game.answer(),
            "autoplay: on a scratch data folder, removed at the end (the player's progress is not touched; "
            "--data-dir DIR plays on DIR)");
  EXPECT_EQ(game.answer().rfind("autoplay: mode truck level 0 won", 0), 0u);
  game.closeScript();
  const int status = game.wait();
  EXPECT_TRUE(exitedCleanly(status)) << describeStatus(status) << readFile(root / "stderr.txt");
  EXPECT_FALSE(fileExists(root / "player")) << "the autopilot played on the player's folder";
  EXPECT_FALSE(fileExists(root / "home"));
  EXPECT_EQ(listFolder(tmp), std::vector<std::string>{});
}

struct Stop {
  const char* name;
  int signal;
};

void PrintTo(const Stop& stop, std::ostream* os) { *os << stop.name; }

class StoppedReplay : public ::testing::TestWithParam<Stop> {};

// The test waits for the scratch folder to appear (told by inotify, not by
// the clock), then stops the run.
TEST_P(StoppedReplay, LeavesNoScratchFolder) {
  TempFolder root("stopped");
  const std::string tmp = root / "tmp";
  fs::create_directories(tmp);
  writeFile(root / "long.replay", longReplay());
  const int watch = ::inotify_init1(IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(::inotify_add_watch(watch, tmp.c_str(), IN_CREATE), 0);
  Launch launch;
  launch.scripted = false;
  launch.args = {"--headless", "--replay", root / "long.replay"};
  launch.env = {"TMPDIR=" + tmp};
  GameProcess game(launch, root / "stderr.txt");
  alignas(struct inotify_event) char event[sizeof(struct inotify_event) + 256];
  ASSERT_GT(::read(watch, event, sizeof event), 0);
  ::close(watch);
  const std::string made = reinterpret_cast<struct inotify_event*>(event)->name;
  EXPECT_EQ(made.rfind("bayline-replay-", 0), 0u) << made;
  ASSERT_EQ(::kill(game.pid(), GetParam().signal), 0);
  const int status = game.wait();
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam().signal) << describeStatus(status);
  EXPECT_EQ(listFolder(tmp), std::vector<std::string>{}) << readFile(root / "stderr.txt");
}

INSTANTIATE_TEST_SUITE_P(Signals, StoppedReplay,
                         ::testing::Values(Stop{"SIGINT", SIGINT}, Stop{"SIGTERM", SIGTERM}, Stop{"SIGHUP", SIGHUP},
                                           Stop{"SIGPIPE", SIGPIPE}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScratchData, OnlyStaleUnusedFoldersOfOursAreSwept) {
  TempFolder root("sweep");
  const std::string tmp = root / "tmp";
  const std::string outside = root / "outside";
  fs::create_directories(tmp);
  fs::create_directories(outside);
  writeFile(outside + "/keep.txt", "mine");
  struct Case {
    std::string name;
    bool swept;
  };
  std::vector<Case> cases = {
      {"bayline-replay-Old123", true},     // a killed run's, an hour old
      {"bayline-replay-New123", false},    // just made: maybe a run starting
      {"bayline-replay-Lck123", false},    // old, but a game holds its lock
      {"bayline-replay-Lnk123", false},    // a link, not a folder
      {"bayline-replay-File12", false},    // a file
      {"bayline-replay-too-long", false},  // not a name we make
      {"bayline-autoplay-Old123", false},  // another kind of run's
  };
  for (const auto& c : cases) {
    const std::string path = tmp + "/" + c.name;
    if (c.name.find("Lnk") != std::string::npos) {
      ASSERT_EQ(::symlink(outside.c_str(), path.c_str()), 0);
    } else if (c.name.find("File") != std::string::npos) {
      writeFile(path, "x");
    } else {
      fs::create_directories(path);
      writeFile(path + "/settings.json", "{}");
    }
  }
  if (::geteuid() == 0) {
    const std::string foreign = tmp + "/bayline-replay-Usr123";
    fs::create_directories(foreign);
    ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);
    cases.push_back({"bayline-replay-Usr123", false});  // another user's
  }
  const int lock = ::open((tmp + "/bayline-replay-Lck123/bayline.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(lock, 0);
  ASSERT_EQ(::flock(lock, LOCK_EX), 0);
  for (const auto& c : cases)
    if (c.name.find("New") == std::string::npos) makeOld(tmp + "/" + c.name, 3600);

  EXPECT_EQ(ScratchFolder::sweep(tmp, "replay", std::time(nullptr)), 1);
  for (const auto& c : cases) EXPECT_EQ(fileExists(tmp + "/" + c.name), !c.swept) << c.name;
  EXPECT_EQ(readFile(outside + "/keep.txt"), "mine");
  ::close(lock);
  // Once its game is gone, the locked one is a leftover too.
  EXPECT_EQ(ScratchFolder::sweep(tmp, "replay", std::time(nullptr)), 1);
  EXPECT_FALSE(fileExists(tmp + "/bayline-replay-Lck123"));
}

// The sweep as the binary runs it: a replay clears a killed replay's folder.
TEST(ScratchData, AReplayClearsAKilledReplaysFolder) {
  TempFolder root("leftover");
  const std::string tmp = root / "tmp";
  const std::string left = tmp + "/bayline-replay-Kil123";
  fs::create_directories(left);
  writeFile(left + "/settings.json", "{}");
  makeOld(left, 3600);
  Launch launch;
  launch.scripted = false;
  launch.args = {"--headless", "--replay", std::string(BAYLINE_SOURCE_DIR) + "/bench/replays/level.replay"};
  launch.env = {"TMPDIR=" + tmp};
  GameProcess game(launch, root / "stderr.txt");
  EXPECT_EQ(game.answer().rfind("replay: ", 0), 0u);
  game.closeScript();
  EXPECT_TRUE(exitedCleanly(game.wait())) << readFile(root / "stderr.txt");
  EXPECT_EQ(listFolder(tmp), std::vector<std::string>{});
}

}  // namespace
}  // namespace bl::test
