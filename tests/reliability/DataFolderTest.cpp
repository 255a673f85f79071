// A data folder the game cannot write to (read-only, or a disk that is full)
// never stops play: the game says so once, keeps its values in memory for
// the rest of the session, and leaves the file that is there untouched.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kit/GameProcess.h"

namespace bl::test {
namespace {

const std::string kStored = "{\n  \"TotalCoins\": 70\n}\n";

// Plays a little with the binary on `data` and checks what the player sees.
void playOnUnwritableFolder(const std::string& data, const Launch& base, const std::string& errPath,
                            const std::string& reason) {
  Launch launch = base;
  launch.args.insert(launch.args.end(), {"--data-dir", data, "--scene", "Splash"});
  GameProcess game(launch, errPath);
  EXPECT_EQ(game.ask("key TotalCoins"), "key TotalCoins 70") << readFile(errPath);
  // The splash writes its first-run keys; the main menu follows.
  EXPECT_EQ(game.ask("seconds 8"), "seconds 8");
  const std::vector<std::pair<std::string, std::string>> play = {
      {"load GamePlay", "scene GamePlay 10"},
      {"seconds 0.5", "seconds 0.5"},
      {"press OkObj", "pressed OkObj"},
      {"drive 0.6 0 0.2 0", "drive 0.6 0 0.2 0"},
      {"seconds 3", "seconds 3"},
      {"setkey TotalCoins 75", "setkey TotalCoins 75"},
      {"frames 1", "frames 1"},
      {"setkey TotalCoins 80", "setkey TotalCoins 80"},
      {"frames 1", "frames 1"},
      {"key TotalCoins", "key TotalCoins 80"},
      {"key IsSoundOn", "key IsSoundOn 1"},
      {"load MainMenu", "scene MainMenu 1"},
      {"seconds 1", "seconds 1"},
      {"quit", "quit"},
  };
  for (const auto& [line, expected] : play) EXPECT_EQ(game.ask(line), expected) << line;
  const int status = game.wait();
  EXPECT_TRUE(exitedCleanly(status)) << describeStatus(status);
  const std::string err = readFile(errPath);
  EXPECT_EQ(countLines(err, "play goes on and settings are kept in memory only"), 1) << err;
  EXPECT_EQ(countLines(err, reason), 1) << err;
  EXPECT_EQ(readFile(data + "/settings.json"), kStored);
}

TEST(UnwritableDataFolder, ReadOnlyFolderKeepsPlayGoingWithOneMessage) {
  std::string why;
  if (!canRunUnprivileged(why)) GTEST_SKIP() << "root ignores file modes and " << why;
  TempFolder root("readonly");
  const std::string data = root / "data";
  ::mkdir(data.c_str(), 0755);
  writeFile(data + "/settings.json", kStored);
  ::chmod((data + "/settings.json").c_str(), 0444);
  ::chmod(data.c_str(), 0555);
  Launch launch;
  launch.asUnprivileged = true;  // root ignores file modes
  playOnUnwritableFolder(data, launch, root / "stderr.txt", "Permission denied");
  ::chmod(data.c_str(), 0755);
  EXPECT_EQ(listFolder(data), std::vector<std::string>{"settings.json"});
}

TEST(UnwritableDataFolder, FileSizeLimitActsAsAFullDisk) {
  TempFolder root("fsize");
  const std::string data = root / "data";
  ::mkdir(data.c_str(), 0755);
  writeFile(data + "/settings.json", kStored);
  Launch launch;
  launch.fileSizeLimit = 8;  // not even the settings fit
  playOnUnwritableFolder(data, launch, root / "stderr.txt", "File too large");
}

TEST(UnwritableDataFolder, FullDiskKeepsPlayGoingWithOneMessage) {
  TempFolder root("full");
  const std::string data = root / "data";
  ::mkdir(data.c_str(), 0755);
  if (::mount("tmpfs", data.c_str(), "tmpfs", 0, "size=64k,mode=0755") != 0)
    GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(errno)
                 << "); the file-size limit test stands in for a full disk";
  writeFile(data + "/settings.json", kStored);
  // Fill every remaining block.
  if (std::FILE* filler = std::fopen((data + "/filler").c_str(), "wb")) {
    static const char block[4096] = {};
    while (std::fwrite(block, 1, sizeof block, filler) == sizeof block) {
    }
    std::fclose(filler);
  }
  playOnUnwritableFolder(data, Launch{}, root / "stderr.txt", "No space left on device");
  EXPECT_EQ(::umount(data.c_str()), 0);
}

}  // namespace
}  // namespace bl::test
