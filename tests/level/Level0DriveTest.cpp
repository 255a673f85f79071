// The whole game, headless: the player's car driven into the bay of level 0
// of modes 1 and 2 by a control script completes the level and pays the reward.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "kit/TempFolder.h"
#include "app/ControlScript.h"
#include "app/GameApp.h"
#include "app/HeadlessRunner.h"
#include "gameplay/LevelPlayManager.h"
#include "gameplay/Timer.h"
#include "level/ParkingSpot.h"
#include "platform/Scene.h"

namespace bl {
namespace {

// Starts the app on a throwaway data folder and plays one level per mode through text commands. A
// command passes from the script to the runner and on to the app, while results are read from the
// live scene and the stored settings. The members must stay in this order, because data, app,
// runner and script are built top to bottom and each is used by the next.
class Level0DriveTest : public ::testing::Test {
 protected:
  Level0DriveTest()
      : app(GameApp::Options{data.path(), test::shippedContent(), false, true, nullptr}),
        runner(app, 50),
        script(runner) {}
  // Only an answer that begins with "error" counts as a failure. The failure is recorded and the
  // test goes on.
  std::string run(const std::string& line) {
    std::string answer = script.execute(line);
    EXPECT_EQ(answer.rfind("error", 0), std::string::npos) << line << " -> " << answer;
    return answer;
  }

  test::TempFolder data{"level0"};
  GameApp app;
  HeadlessRunner runner;
  ControlScript script;
};

TEST_F(Level0DriveTest, DrivingIntoTheBayCompletesTheLevelAndPaysTheReward) {
  struct Mode {
    const char* scene;
    const char* levelKey;
    const char* unlockKey;
  } modes[] = {{"GamePlay", "LevelIndex", "MaxPlayed"}, {"GamePlay2", "LevelIndex2", "MaxPlayed2"}};
  std::string error;
  ASSERT_TRUE(app.start("Splash", error)) << error;
  for (auto& m : modes) {
    run(std::string("setkey ") + m.levelKey + " 0");
    run("setkey CarIndex 0");
    // Both modes pay into the same TotalCoins, so without this reset the second round would also
    // count the first round's reward.
    run("setkey TotalCoins 0");
    run(std::string("setkey ") + m.unlockKey + " 0");
    run(std::string("load ") + m.scene);
    run("seconds 0.5");
    run("press OkObj");
    run("seconds 0.5");
    Scene& scene = *app.engine().activeScene();
    auto* spot = scene.findComponent<ParkingSpot>();
    auto* manager = scene.findComponent<LevelPlayManager>();
    ASSERT_TRUE(spot && manager && manager->PlayerCar) << m.scene;
    ASSERT_FALSE(spot->Comp);
    // Down the coned lane, then brake into the bay.
    const float bayZ = spot->object().position().z;
    run("drive 0.6 0 0 0");
    // Braking starts 7 units short of the bay's centre. The cap of 1000 frames ends the loop if
    // the car never gets there.
    for (int i = 0; i < 1000 && manager->PlayerCar->position().z < bayZ - 7.f; ++i) run("frames 1");
    EXPECT_FALSE(spot->Comp) << m.scene;
    run("drive 0 1 0 0");
    float secondsLeft = 0.f;
    for (int i = 0; i < 300 && !spot->Comp; ++i) {
      // The clock is read before each frame, so the last value kept comes from just before the
      // completing frame. The reward check below therefore allows a difference of 1.
      if (Timer::Instance) secondsLeft = Timer::Instance->totalTimeSec;
      run("frames 1");
    }
    ASSERT_TRUE(spot->Comp) << m.scene << ": the car stopped at " << manager->PlayerCar->position().z;
    EXPECT_EQ(manager->outcome(), LevelPlayManager::Outcome::Completed) << m.scene;
    run("seconds 2");
    EXPECT_NE(run("state Canvas/CompletePanel").find("active=1"), std::string::npos) << m.scene;
    EXPECT_EQ(app.settings().getInt(m.unlockKey, 0), 1) << m.scene;
    int32_t coins = app.settings().getInt("TotalCoins", 0);
    EXPECT_GT(coins, 0) << m.scene;
    EXPECT_NEAR(coins, LevelPlayManager::rewardFor(secondsLeft), 1) << m.scene;  // twice the seconds left
  }
}

}  // namespace
}  // namespace bl
