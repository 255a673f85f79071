// A player's journeys through the real game, driven by control scripts (and
// by the autopilot where a level has to be driven well): from a fresh
// install into level 1, failures by damage and by the clock, the mode-3
// lives and finish, a vehicle bought with earned coins, and progress kept
// across a restart.
#include <gtest/gtest.h>

#include <string>

#include "E2eKit.h"
#include "app/bot/Autoplay.h"
#include "gameplay/GP_Manager.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelPlayManager.h"
#include "gameplay/Timer.h"
#include "platform/Engine.h"

namespace bl::e2e {
namespace {

bool answerHas(const std::string& answer, const std::string& part) { return answer.find(part) != std::string::npos; }

TEST(Journeys, FreshInstallParksLevelZeroAndNextGoesStraightIntoLevelOne) {
  test::TempFolder data("fresh");
  Game g(data.path());
  EXPECT_EQ(g.scene(), "Splash");
  EXPECT_EQ(g.key("MaxPlayed"), -999) << "a fresh install has no progress";
  ASSERT_TRUE(g.runUntil([&] { return g.scene() == "MainMenu"; }, 10.f));
  for (const char* button : {"Canvas/PlayBtn", "Canvas/Mode1Btn", "Canvas/Grid/Level01",
                             "Canvas/ControlsMenu/Controls/Control0", "Canvas/ControlsMenu/ContinueBtn"}) {
    g.run(std::string("press ") + button);
    g.run("frames 2");
  }
  ASSERT_EQ(g.scene(), "VehicleSelection");
  g.run("press Canvas/SelectBtn");
  ASSERT_TRUE(g.runUntil([&] { return g.scene() == "GamePlay"; }, 15.f));
  EXPECT_EQ(g.key("LevelIndex"), 0);
  g.run("seconds 0.5");
  EXPECT_TRUE(g.shown("Canvas/ObjectivePanel"));
  g.run("press OkObj");

  Autoplay bot(g.runner());
  std::string why;
  Autoplay::Result r = bot.finish("1", why);
  ASSERT_TRUE(r.won) << why;
  g.run("seconds 2");
  EXPECT_TRUE(g.shown("Canvas/CompletePanel"));
  // Twice the seconds left on the clock when the car was parked.
  EXPECT_EQ(g.key("TotalCoins"), LevelPlayManager::rewardFor(r.secondsLeft));
  EXPECT_GT(g.key("TotalCoins"), 0);
  EXPECT_EQ(g.key("MaxPlayed"), 1);
  EXPECT_TRUE(answerHas(g.run("state Canvas/CompletePanel/Coins"), "text=\"" + std::to_string(g.key("TotalCoins"))));

  g.run("press Next");
  ASSERT_TRUE(g.runUntil(
      [&] { return g.scene() == "GamePlay" && GameManager::Instance && GameManager::Instance->levelIndex() == 1; },
      10.f))
      << "in " << g.scene();
  EXPECT_EQ(g.key("LevelIndex"), 1);
  g.run("seconds 0.5");
  EXPECT_TRUE(g.shown("Canvas/ObjectivePanel")) << "level 1 starts behind its objective, not on a menu";
}

struct ParkingMode {
  const char* scene;
  const char* levelKey;
  const char* unlockKey;
  const char* car;  // the player's car for CarIndex 0
};
const ParkingMode kParkingModes[] = {{"GamePlay", "LevelIndex", "MaxPlayed", "Cars/Car0"},
                                     {"GamePlay2", "LevelIndex2", "MaxPlayed2", "Cars/Car0"}};

// Starts level 0 of a parking mode as its level selection would.
void startParkingLevel(Game& g, const ParkingMode& m) {
  g.run(std::string("setkey ") + m.levelKey + " 0");
  g.run("setkey CarIndex 0");
  g.run(std::string("load ") + m.scene);
  g.run("seconds 0.5");
  g.run("press OkObj");
}

TEST(Journeys, KnockingIntoTheFenceTenTimesFailsTheLevel) {
  for (const ParkingMode& m : kParkingModes) {
    SCOPED_TRACE(m.scene);
    test::TempFolder data("damage");
    Game g(data.path(), "MainMenu");
    startParkingLevel(g, m);
    for (int hit = 0; hit < 10; ++hit) {
      EXPECT_FALSE(g.shown("Canvas/FailPanel")) << "after " << hit << " hits";
      // Set down facing the south fence a few metres off, clear of the tree
      // by the fence, then driven into it.
      g.run(std::string("move ") + m.car + " 6 0.5 -53 180");
      g.run("drive 0.9 0 0 0");
      g.run("seconds 1.5");
      g.run("drive 0 0 0 0");
    }
    g.run("seconds 2");
    EXPECT_TRUE(g.shown("Canvas/FailPanel"));
    EXPECT_TRUE(answerHas(g.run("state Canvas/AdPanelText"), "text=\"Level Failed\""));
    EXPECT_EQ(g.key("TotalCoins"), -999) << "a failed level pays nothing";
    EXPECT_EQ(g.key(m.unlockKey), -999);
  }
}

TEST(Journeys, StandingStillUntilTheClockRunsOutFailsTheLevel) {
  for (const ParkingMode& m : kParkingModes) {
    SCOPED_TRACE(m.scene);
    test::TempFolder data("time");
    Game g(data.path(), "MainMenu");
    startParkingLevel(g, m);
    ASSERT_TRUE(Timer::Instance);
    const float limit = Timer::Instance->totalTimeSec;
    ASSERT_GT(limit, 10.f);
    g.run("seconds " + std::to_string(limit - 2.f));
    EXPECT_FALSE(g.shown("Canvas/FailPanel")) << "two seconds are left";
    g.run("seconds 4");
    EXPECT_TRUE(g.shown("Canvas/FailPanel"));
    EXPECT_TRUE(Timer::Instance->TimeOver);
    EXPECT_EQ(g.key(m.unlockKey), -999);
  }
}

TEST(Journeys, ModeThreeThirdHurdleFailsTheCourse) {
  test::TempFolder data("lives");
  Game g(data.path(), "MainMenu");
  g.run("setkey LevelIndex3 0");
  g.run("setkey CarIndex 0");
  g.run("load GamePlay_Torvane");
  g.run("press startGame");
  g.run("seconds 1.5");
  // Course 0 opens with a row of barrels across the left of the lane; the
  // car is set down before a different barrel each time and driven into it.
  const char* lives[] = {"2", "1", "0"};
  const float barrels[] = {-2.5f, -5.5f, -8.5f};
  for (int hit = 0; hit < 3; ++hit) {
    EXPECT_FALSE(g.shown("Canvas/FailedPanel")) << "after " << hit << " hurdles";
    g.run("move Vehicles/Car0 " + std::to_string(barrels[hit]) + " 0.5 -50.5 0");
    g.run("drive 0.7 0 0 0");
    g.run("seconds 1.6");
    g.run("drive 0 0 0 0");
    if (hit < 2) {
      EXPECT_TRUE(answerHas(g.run("state Canvas/HUD/Lives/Count"), std::string("text=\"") + lives[hit]));
    }
  }
  g.run("seconds 2");
  EXPECT_TRUE(g.shown("Canvas/FailedPanel"));
  EXPECT_EQ(g.key("MaxPlayed3"), -999);
  EXPECT_EQ(g.key("TotalCoins"), -999);
}

TEST(Journeys, ModeThreeFinishPaysTheCourseAndUnlocksTheNext) {
  test::TempFolder data("finish");
  Game g(data.path(), "MainMenu");
  Autoplay bot(g.runner());
  std::string why;
  Autoplay::Result r = bot.play("3", 0, why);
  ASSERT_TRUE(r.won) << why;
  // The panel follows the finish after a few seconds of the car rolling on.
  g.run("seconds " + std::to_string(GP_Manager::kCompletePanelSeconds - 1.f));
  EXPECT_FALSE(g.shown("Canvas/CompletePanel"));
  g.run("seconds 2");
  EXPECT_TRUE(g.shown("Canvas/CompletePanel"));
  EXPECT_EQ(g.key("TotalCoins"), 100);
  EXPECT_EQ(r.coins, 100);
  EXPECT_EQ(g.key("MaxPlayed3"), 1);
}

TEST(Journeys, CoinsEarnedBuyTheNextCarWhichThenPlays) {
  test::TempFolder data("buy");
  Game g(data.path(), "MainMenu");
  Autoplay bot(g.runner());
  // Level after level of mode 1 until the second car (500 coins) is affordable.
  int level = 0;
  for (; level < 20 && g.key("TotalCoins") < 500; ++level) {
    std::string why;
    ASSERT_TRUE(bot.play("1", level, why).won) << "level " << level << ": " << why;
  }
  const int coins = g.key("TotalCoins");
  ASSERT_GE(coins, 500);
  g.run("load VehicleSelection");
  g.run("frames 2");
  g.run("press Canvas/RightArrow");
  EXPECT_TRUE(answerHas(g.run("state Canvas/Info/StatusTxt"), "Locked"));
  g.run("press Canvas/BuyBtn");
  ASSERT_TRUE(g.shown("Canvas/BuyMenu"));
  g.run("press ProceedTransaction");
  g.run("frames 2");
  EXPECT_EQ(g.key("TotalCoins"), coins - 500);
  g.run("press Canvas/SelectBtn");
  EXPECT_EQ(g.key("CarIndex"), 1);
  ASSERT_TRUE(g.runUntil([&] { return g.scene() == "GamePlay"; }, 15.f));
  g.run("seconds 0.5");
  EXPECT_TRUE(g.shown("Cars/Car1"));
  EXPECT_FALSE(g.shown("Cars/Car0"));
  g.run("press OkObj");
  std::string why;
  Autoplay::Result r = bot.finish("1", why);
  EXPECT_TRUE(r.won) << "the bought car parks too: " << why;
  EXPECT_EQ(g.key("TotalCoins"), coins - 500 + r.coins);
}

TEST(Journeys, RestartingTheGameKeepsAllProgress) {
  test::TempFolder data("restart");
  struct Played {
    const char* mode;
    const char* unlockKey;
  } played[] = {{"1", "MaxPlayed"}, {"2", "MaxPlayed2"}, {"3", "MaxPlayed3"}, {"truck", "LevelsUnlocked"}};
  int coins = 0;
  {
    Game g(data.path(), "MainMenu");
    Autoplay bot(g.runner());
    for (const Played& p : played) {
      std::string why;
      ASSERT_TRUE(bot.play(p.mode, 0, why).won) << p.mode << ": " << why;
      EXPECT_EQ(g.key(p.unlockKey), 1) << p.mode;
    }
    coins = g.key("TotalCoins");
    ASSERT_GT(coins, 0);
    g.run("quit");
    g.app().shutdown();
  }
  Game again(data.path());
  EXPECT_EQ(again.key("TotalCoins"), coins);
  for (const Played& p : played) EXPECT_EQ(again.key(p.unlockKey), 1) << p.mode;
  ASSERT_TRUE(again.runUntil([&] { return again.scene() == "MainMenu"; }, 10.f));
  again.run("load LevelSelection");
  again.run("frames 2");
  EXPECT_TRUE(answerHas(again.run("state Canvas/Grid/Level02"), "interactable=1")) << "level 2 stays unlocked";
  EXPECT_TRUE(answerHas(again.run("state Canvas/Grid/Level03"), "interactable=0"));
}

}  // namespace
}  // namespace bl::e2e
