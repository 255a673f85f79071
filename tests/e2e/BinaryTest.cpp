// The game binary itself: --autoplay reports every level and the totals and
// exits 0 only when all were won; a game killed (SIGKILL) right after a
// completion keeps the coins and the unlock of that completion.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "E2eKit.h"

namespace bl::e2e {
namespace {

int exitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// The binary with `args` alone, as a shell starts it.
test::Launch command(std::vector<std::string> args) {
  test::Launch launch(std::move(args));
  launch.scripted = false;
  return launch;
}

class Binary : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(test::gameBinary())) << "build the game first: " << test::gameBinary();
  }
};

TEST_F(Binary, AutoplayOfTheTruckMissionsReportsEachAndExitsZero) {
  test::TempFolder data("cli-truck");
  test::GameProcess game(command({"--autoplay", "truck", "--data-dir", data.path()}));
  EXPECT_EQ(game.answer(), "autoplay: on the data folder " + data.path());
  const std::regex level(R"(autoplay: mode truck level (\d) won seconds_left \d+\.\d coins \d+ unlocked \d+)");
  for (int n = 0; n < 5; ++n) {
    std::string line = game.answer();
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, level)) << line;
    EXPECT_EQ(std::stoi(m[1]), n);
  }
  EXPECT_EQ(game.answer(), "autoplay: 5 levels, 5 won, 0 failed");
  EXPECT_EQ(exitCode(game.wait()), 0);
}

TEST_F(Binary, AutoplayOfAnUnknownModeIsAUsageError) {
  test::TempFolder data("cli-bad");
  test::GameProcess game(command({"--autoplay", "1", "4", "--data-dir", data.path()}));
  EXPECT_EQ(game.answer(), "");
  EXPECT_EQ(exitCode(game.wait()), 2);
}

TEST_F(Binary, KilledRightAfterACompletionKeepsItsCoinsAndUnlock) {
  test::TempFolder data("kill");
  int coins = 0;
  {
    test::GameProcess game(test::Launch({"--data-dir", data.path()}));
    for (const char* line : {"setkey LevelIndex 0", "setkey CarIndex 0", "load GamePlay", "seconds 0.5", "press OkObj"})
      ASSERT_EQ(game.ask(line).rfind("error", 0), std::string::npos) << line;
    // Level 0 is a straight lane into the bay: on at a steady pace, then
    // braking into the bay, watched as a tester would, a few frames at a time.
    const std::regex z(R"(pos=[-0-9.]+,[-0-9.]+,([-0-9.]+))");
    game.ask("drive 0.6 0 0 0");
    bool braking = false, parked = false;
    for (int i = 0; i < 400 && !parked; ++i) {
      game.ask("frames 5");
      std::smatch m;
      std::string car = game.ask("state Cars/Car0");
      ASSERT_TRUE(std::regex_search(car, m, z)) << car;
      if (!braking && std::stof(m[1]) > 19.f) {
        game.ask("drive 0 1 0 0");
        braking = true;
      }
      parked = game.ask("key MaxPlayed") == "key MaxPlayed 1";
    }
    ASSERT_TRUE(parked) << "the car never completed level 0";
    const std::string balance = game.ask("key TotalCoins");
    coins = std::stoi(balance.substr(balance.rfind(' ') + 1));
    ASSERT_GT(coins, 0);
    // Killed while waiting for its next command, nothing quit or saved since.
    game.kill9();
    int status = game.wait();
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the game ended on its own";
  }
  Game again(data.path());
  EXPECT_EQ(again.key("TotalCoins"), coins);
  EXPECT_EQ(again.key("MaxPlayed"), 1);
}

}  // namespace
}  // namespace bl::e2e
