// The whole game, headless: the player's car driven into the bay of mode-1
// level 0 by a control script completes the level and pays the reward.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/ControlScript.h"
#include "app/GameApp.h"
#include "app/HeadlessRunner.h"
#include "gameplay/GameManager.h"
#include "gameplay/Timer.h"
#include "level/ParkingSpotTrigger.h"

namespace bl {
namespace {

class Level0DriveTest : public ::testing::Test {
 protected:
  static std::string freshDataDir() {
    std::string dir = (std::filesystem::temp_directory_path() / "bayline-level0-XXXXXX").string();
    return mkdtemp(dir.data()) ? dir : std::string();
  }
  Level0DriveTest()
      : dataDir(freshDataDir()),
        app(GameApp::Options{dataDir, std::string(BAYLINE_SOURCE_DIR) + "/content", false, true, nullptr}),
        runner(app, 50),
        script(runner) {}
  ~Level0DriveTest() override { std::filesystem::remove_all(dataDir); }
  std::string run(const std::string& line) {
    std::string answer = script.execute(line);
    EXPECT_EQ(answer.rfind("error", 0), std::string::npos) << line << " -> " << answer;
    return answer;
  }

  std::string dataDir;
  GameApp app;
  HeadlessRunner runner;
  ControlScript script;
};

TEST_F(Level0DriveTest, DrivingIntoTheBayCompletesTheLevelAndPaysTheReward) {
  std::string error;
  ASSERT_TRUE(app.start("Splash", error)) << error;
  run("setkey LevelIndex 0");
  run("setkey CarIndex 0");
  run("setkey TotalCoins 0");
  run("setkey MaxPlayed 0");
  run("load GamePlay");
  run("seconds 0.5");
  run("press OkObj");
  run("seconds 0.5");
  auto* spot = app.engine().activeScene()->findComponent<ParkingSpotTrigger>();
  ASSERT_NE(spot, nullptr);
  ASSERT_FALSE(spot->Comp);
  // Down the coned lane, then brake into the bay.
  run("drive 0.6 0 0 0");
  run("seconds 5");
  EXPECT_FALSE(spot->Comp);
  run("drive 0 1 0 0");
  float secondsLeft = 0.f;
  for (int i = 0; i < 150 && !spot->Comp; ++i) {
    run("frames 1");
    if (Timer::Instance) secondsLeft = Timer::Instance->totalTimeSec;
  }
  ASSERT_TRUE(spot->Comp);
  ASSERT_TRUE(GameManager::Instance);
  EXPECT_EQ(GameManager::Instance->outcome(), LevelPlayManager::Outcome::Completed);
  run("seconds 2");
  EXPECT_NE(run("state Canvas/CompletePanel").find("active=1"), std::string::npos);
  EXPECT_EQ(app.settings().getInt("MaxPlayed", 0), 1);
  int32_t coins = app.settings().getInt("TotalCoins", 0);
  EXPECT_GT(coins, 0);
  EXPECT_NEAR(coins, LevelPlayManager::rewardFor(secondsLeft), 1);  // twice the seconds left
}

}  // namespace
}  // namespace bl
