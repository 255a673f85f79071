// Where the player's data goes: never somewhere the player would not look.
// A relative XDG_DATA_HOME is ignored (as the XDG rules say) rather than
// read against whatever folder the game was started from, and an empty
// --data-dir is a mistake, not a quiet way of saying "the default".
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "kit/GameProcess.h"
#include "kit/TempFolder.h"

namespace bl::test {
namespace {

TEST(DataFolderChoice, ARelativeXdgDataHomeIsIgnored) {
  TempFolder root("xdg");
  const std::string cwd = root / "started-here";
  ::mkdir(cwd.c_str(), 0755);
  Launch launch;
  launch.args = {"--scene", "MainMenu"};
  launch.env = {"XDG_DATA_HOME=relative/data", "HOME=" + (root / "home"), "BAYLINE_DATA_DIR="};
  launch.workingDir = cwd;
  GameProcess game(launch, root / "stderr.txt");
  EXPECT_EQ(game.ask("setkey Coins 3"), "setkey Coins 3");
  EXPECT_EQ(game.ask("quit"), "quit");
  EXPECT_TRUE(exitedCleanly(game.wait())) << readFile(root / "stderr.txt");
  EXPECT_EQ(listFolder(cwd), std::vector<std::string>{}) << "data written under the folder the game started in";
  EXPECT_NE(readFile(root / "home/.local/share/bayline/settings.json").find("\"Coins\":3"), std::string::npos);
}

TEST(DataFolderChoice, AnEmptyDataDirIsAUsageError) {
  TempFolder root("empty");
  Launch launch;
  launch.args = {"--data-dir", ""};
  launch.env = {"HOME=" + (root / "home"), "XDG_DATA_HOME=" + (root / "xdg")};
  GameProcess game(launch, root / "stderr.txt");
  game.closeScript();
  const int status = game.wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << describeStatus(status);
  EXPECT_EQ(countLines(readFile(root / "stderr.txt"), "--data-dir: an empty folder name"), 1)
      << readFile(root / "stderr.txt");
  EXPECT_EQ(listFolder(root.path()), std::vector<std::string>{"stderr.txt"}) << "nothing was made anywhere";
}

}  // namespace
}  // namespace bl::test
