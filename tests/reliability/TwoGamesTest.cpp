// Two games on one data folder never cost the player progress: the first
// holds the folder (an advisory lock, dropped by the kernel however the game
// ends); a second headless run plays on with the folder's values in memory
// only and says so, never touching the first one's files; a second desktop
// game refuses to start.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "app/GameApp.h"
#include "kit/GameProcess.h"
#include "kit/TempFolder.h"

namespace bl::test {
namespace {

const char* const kInUse = "is using it; this run reads its settings but keeps them in memory only";

Launch on(const std::string& data) {
  Launch launch;
  launch.args = {"--data-dir", data, "--scene", "MainMenu"};
  return launch;
}

TEST(TwoGames, TheSecondPlaysInMemoryAndLeavesTheFirstOnesFilesAlone) {
  TempFolder root("two");
  const std::string data = root / "data";
  GameProcess first(on(data), root / "first.txt");
  ASSERT_EQ(first.ask("setkey ModeOne 1"), "setkey ModeOne 1") << readFile(root / "first.txt");
  ASSERT_EQ(first.ask("frames 1"), "frames 1");
  // As if the first game were half way through a write.
  const std::string inFlight = data + "/settings.json.tmp-Ab12Cd";
  writeFile(inFlight, "{\"ModeOne\":");

  {
    GameProcess second(on(data), root / "second.txt");
    EXPECT_EQ(second.ask("key ModeOne"), "key ModeOne 1") << "it reads what the first had saved";
    for (const char* line : {"setkey ModeTwo 2", "frames 1", "key ModeTwo"}) EXPECT_NE(second.ask(line), "") << line;
    EXPECT_EQ(second.ask("quit"), "quit");
    const int status = second.wait();
    EXPECT_TRUE(exitedCleanly(status)) << describeStatus(status);
    const std::string err = readFile(root / "second.txt");
    EXPECT_EQ(countLines(err, "another game (process " + std::to_string(first.pid()) + ") " + kInUse), 1) << err;
  }
  EXPECT_TRUE(fileExists(inFlight)) << "the second game deleted the first one's write in progress";
  EXPECT_EQ(countLines(readFile(data + "/bayline.log"), kInUse), 0) << "the log is the holder's";

  ASSERT_EQ(first.ask("setkey ModeOne 5"), "setkey ModeOne 5");
  EXPECT_EQ(first.ask("quit"), "quit");
  EXPECT_TRUE(exitedCleanly(first.wait()));
  const std::string saved = readFile(data + "/settings.json");
  EXPECT_NE(saved.find("\"ModeOne\""), std::string::npos) << saved;
  EXPECT_EQ(saved.find("ModeTwo"), std::string::npos) << "the second game wrote: " << saved;

  // Once the holder is gone, the next game holds the folder and clears the
  // leftover temp file.
  GameProcess next(on(data), root / "next.txt");
  EXPECT_EQ(next.ask("key ModeOne"), "key ModeOne 5");
  EXPECT_EQ(next.ask("quit"), "quit");
  EXPECT_TRUE(exitedCleanly(next.wait()));
  EXPECT_EQ(countLines(readFile(root / "next.txt"), "is using it"), 0) << readFile(root / "next.txt");
  EXPECT_FALSE(fileExists(inFlight));
}

TEST(TwoGames, AKilledGameLeavesTheFolderFree) {
  TempFolder root("killed");
  const std::string data = root / "data";
  {
    GameProcess killed(on(data), root / "killed.txt");
    ASSERT_EQ(killed.ask("setkey Coins 40"), "setkey Coins 40");
    ASSERT_EQ(killed.ask("frames 1"), "frames 1");
    killed.kill9();
    const int status = killed.wait();
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << describeStatus(status);
  }
  GameProcess next(on(data), root / "next.txt");
  EXPECT_EQ(next.ask("setkey Coins 41"), "setkey Coins 41");
  EXPECT_EQ(next.ask("quit"), "quit");
  EXPECT_TRUE(exitedCleanly(next.wait()));
  EXPECT_EQ(countLines(readFile(root / "next.txt"), "is using it"), 0) << readFile(root / "next.txt");
  EXPECT_NE(readFile(data + "/settings.json").find("41"), std::string::npos);
}

// The desktop game is refused in the wiring itself (the window is never
// opened), so this needs no display.
TEST(TwoGames, TheDesktopGameRefusesAFolderInUse) {
  TempFolder root("desktop");
  const std::string data = root / "data";
  GameProcess holder(on(data), root / "holder.txt");
  ASSERT_EQ(holder.ask("setkey Coins 9"), "setkey Coins 9");
  GameApp::Options options;
  options.dataDir = data;
  options.contentDir = shippedContent();
  options.recordingAds = true;
  options.exclusiveDataFolder = true;
  GameApp desktop(options);
  std::string error;
  EXPECT_FALSE(desktop.start("", error));
  EXPECT_EQ(error, "the data folder " + data + " is in use: another game (process " + std::to_string(holder.pid()) +
                       ") is using it; close it first");
  EXPECT_EQ(holder.ask("quit"), "quit");
  EXPECT_TRUE(exitedCleanly(holder.wait()));
}

// Through the binary, where a display (or SDL's offscreen driver) exists.
TEST(TwoGames, TheDesktopBinaryExitsWithOneLine) {
  TempFolder root("window");
  const std::string data = root / "data";
  GameProcess holder(on(data), root / "holder.txt");
  ASSERT_EQ(holder.ask("scene"), "scene MainMenu 1");
  Launch window;
  window.args = {"--data-dir", data, "--frames", "2"};
  window.scripted = false;
  if (!std::getenv("DISPLAY")) window.env.push_back("SDL_VIDEODRIVER=offscreen");
  GameProcess desktop(window, root / "desktop.txt");
  desktop.closeScript();
  const int status = desktop.wait();
  const std::string err = readFile(root / "desktop.txt");
  if (err.find("running headless") != std::string::npos) GTEST_SKIP() << "no display here: " << err;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << describeStatus(status) << "\n" << err;
  EXPECT_EQ(countLines(err, "cannot start: the data folder " + data + " is in use"), 1) << err;
  EXPECT_EQ(holder.ask("quit"), "quit");
  EXPECT_TRUE(exitedCleanly(holder.wait()));
}

}  // namespace
}  // namespace bl::test
