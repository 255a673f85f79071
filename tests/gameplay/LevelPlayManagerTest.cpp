// The level play managers of modes 1 and 2, driven through a code-built
// scene with a chosen frame duration: set-up, objective, completion,
// failure, the outcome latch, pause, the scene buttons and the revive.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "ParkingSceneFixture.h"
#include "frontend/LevelSelection.h"
#include "frontend/levelSelection2.h"
#include "kit/TempFolder.h"

namespace bl::test {
namespace {

// What the tests need to know of each mode.
struct Mode {
  const char* scene;
  const char* levelKey;
  const char* unlockKey;
  const char* nextKey;
  const char* nextScene;
  // Points to the selection screen's static, which is separate from the stored level key; the
  // unlock on completion goes by this one.
  int* currentLevel;
  void (*complete)();  // as the parking spot reports it
  void (*fail)();      // as the car's damage reports it
  void (*revive)();    // as the revive button calls it
  void (*button)(const char*);
};

// The lambdas read Instance when they are called. Each scene load brings a new manager, so a
// pointer stored here would go stale after the first reload.
const Mode kMode1{"GamePlay",
                  "LevelIndex",
                  "MaxPlayed",
                  "IsNext",
                  "LevelSelection",
                  &LevelSelection::Currentlevel,
                  [] { GameManager::Instance->OnLevelComplete(); },
                  [] { GameManager::Instance->fail(); },
                  [] { GameManager::Instance->revive(); },
                  [](const char* b) { GameManager::Instance->OnButtonClick(b); }};
// Mode 2 has its own static and its own names for completion, revive and buttons; the table lets
// one test body reach both sets.
const Mode kMode2{"GamePlay2",
                  "LevelIndex2",
                  "MaxPlayed2",
                  "IsNext2",
                  "LevelSelection2",
                  &levelSelection2::Currentlevel2,
                  [] { GameManger2::Instance2->OnLevelComplete2(); },
                  [] { GameManger2::Instance2->fail(); },
                  [] { GameManger2::Instance2->revive2(); },
                  [](const char* b) { GameManger2::Instance2->OnButtonClick2(b); }};

// Each TEST_P runs once per mode with a fresh ParkingWorld. The Currentlevel statics are not part
// of that world and keep their value from test to test, which is why drive() sets them each time.
class LevelPlay : public ::testing::TestWithParam<const Mode*> {
 protected:
  const Mode& mode() const { return *GetParam(); }
  // Asks for the base class, so the same lookup finds either mode's manager. It is repeated at
  // each call and so returns the new manager after a reload.
  LevelPlayManager& manager() { return *world.find("GameManager").getComponent<LevelPlayManager>(); }
  // Starts the level and presses "OkObj", as the player does.
  void drive(int level = 0, int car = 0) {
    // Keys and static come before play(), because the scene's start reads them; the button comes
    // after it, because only then is there a manager to take the press.
    world.store().setInt(mode().levelKey, level);
    world.store().setInt("CarIndex", car);
    *mode().currentLevel = level;
    world.play(mode().scene);
    mode().button("OkObj");
  }
  ParkingWorld world;
};

TEST_P(LevelPlay, SetUpFromStoredKeys) {
  // Level and car differ on purpose: if the two indexes were swapped, the wrong objects would be
  // active below.
  world.store().setInt(mode().levelKey, 1);
  world.store().setInt("CarIndex", 2);
  world.engine->system<AudioSystem>().setPaused(true);  // a menu left the sound off
  world.play(mode().scene);

  for (int i = 0; i < kLevels; ++i) EXPECT_EQ(world.find("Levels/Level" + std::to_string(i)).activeSelf(), i == 1);
  for (int i = 0; i < kCars; ++i) EXPECT_EQ(world.find("Cars/Car" + std::to_string(i)).activeSelf(), i == 2);
  Object& car = world.find("Cars/Car2");
  EXPECT_EQ(manager().PlayerCar.get(), &car);
  EXPECT_EQ(manager().PlayerPos.get(), world.scene().find("Levels/Level1/PlayerPos"));
  EXPECT_NEAR(glm::distance(car.position(), startOf(1)), 0.f, 1e-4f);
  // Both are unit vectors, so 1 means the same heading. The marker of level 1 is turned by 30
  // degrees; a car that was moved but not turned would give about 0.87.
  EXPECT_NEAR(glm::dot(car.forward(), world.find("Levels/Level1/PlayerPos").forward()), 1.f, 1e-4f);
  // Frozen behind the objective; the countdown shows the level's own limit.
  EXPECT_EQ(world.timeScale(), 0.f);
  EXPECT_TRUE(world.shown("Canvas/Objective"));
  EXPECT_EQ(world.text("Canvas/Objective/ObjText").text(), "Park the car in the bay");
  // The 70 s of level 1 have replaced the 200 s that the scene's timer was built with.
  EXPECT_FLOAT_EQ(world.timer().totalTimeSec, levelSeconds(1));
  EXPECT_EQ(world.text("Canvas/TimeText").text(), "01:10");
  EXPECT_EQ(world.musicClip(), "GPSound");
  EXPECT_TRUE(world.music().isPlaying());
  EXPECT_FLOAT_EQ(world.music().volume, 0.5f);
  EXPECT_FALSE(world.audioPaused());
  // Guards the index below, since size() is unsigned and size() - 2 would wrap round on a shorter
  // list.
  ASSERT_GE(world.ads.calls().size(), 2u);
  EXPECT_EQ(world.ads.calls()[world.ads.calls().size() - 2], "hideAllBanners");
  EXPECT_EQ(world.ads.calls().back(), "showBanner TopLeft");
  // Frozen time stays frozen, however long the frames.
  world.frames(30, 0.5f);
  // 15 s of real time have passed, and the countdown still stands at 70.
  EXPECT_FLOAT_EQ(world.timer().totalTimeSec, levelSeconds(1));
}

TEST_P(LevelPlay, OkObjStartsPlayAndTheCountdown) {
  drive(2);
  EXPECT_EQ(world.timeScale(), 1.f);
  EXPECT_FALSE(world.shown("Canvas/Objective"));
  EXPECT_EQ(world.ads.calls().back(), "showBanner TopLeft");
  world.frames(60);
  // Sixty frames of 1/60 s take one second off the 80 s of level 2.
  EXPECT_NEAR(world.timer().totalTimeSec, levelSeconds(2) - 1.f, 1e-3f);
}

// A level past the list plays the nearest level; a car that is none of the
// list plays the free car 0, as the showroom shows it.
TEST_P(LevelPlay, StoredIndexesOutsideTheListsPlayTheNearestLevelAndTheFreeCar) {
  struct Case {
    int level, car, playedLevel, playedCar;
  } cases[] = {{7, 9, 2, 0}, {-3, -1, 0, 0}, {3, 0, 2, 0}, {1, 2, 1, 2}};
  for (const Case& c : cases) {
    world.store().setInt(mode().levelKey, c.level);
    world.store().setInt("CarIndex", c.car);
    // Cleared for each case, so that a message from an earlier row cannot satisfy this one.
    world.engine->system().clearLines();
    world.play(mode().scene);
    SCOPED_TRACE(c.level);
    EXPECT_EQ(manager().levelIndex(), c.playedLevel);
    EXPECT_EQ(manager().carIndex(), c.playedCar);
    EXPECT_TRUE(world.find("Levels/Level" + std::to_string(c.playedLevel)).activeSelf());
    EXPECT_TRUE(world.find("Cars/Car" + std::to_string(c.playedCar)).activeSelf());
    // The message is expected exactly when the index had to be replaced.
    EXPECT_EQ(world.logged(std::string(mode().levelKey) + " " + std::to_string(c.level) + " is outside"),
              c.level != c.playedLevel);
    EXPECT_EQ(world.logged("stored CarIndex " + std::to_string(c.car) + " is none of the"), c.car != c.playedCar);
  }
}

TEST(LevelPlayTables, ParkedCarGroupOfEachLevel) {
  // Levels 0 to 4 and 19 use group 4, and a negative level is treated like level 0. From 20 on the
  // result is -1, which is no group index.
  const int expected[] = {4, 4, 4, 4, 4, 0, 3, 3, 2, 1, 2, 2, 2, 0, 0, 0, 0, 0, 0, 4, -1, -1};
  for (int level = 0; level < 22; ++level) EXPECT_EQ(LevelPlayManager::idleGroupFor(level), expected[level]) << level;
  EXPECT_EQ(LevelPlayManager::idleGroupFor(-4), 4);
}

TEST_P(LevelPlay, OnlyTheLevelsParkedCarGroupIsSwitchedOn) {
  // Level 1 of the fixture uses group 4; the others keep the scene's state.
  drive(1);
  // The fixture builds the groups switched off, so the one that is on was switched on by the
  // manager.
  for (int g = 0; g < kGroups; ++g) EXPECT_EQ(world.find("IdleCars/Group" + std::to_string(g)).activeSelf(), g == 4);
}

TEST(LevelPlayTables, RewardIsTwiceTheSecondsLeftRoundedHalfToEven) {
  struct Case {
    float seconds;
    int coins;
  } cases[] = {{30.5f, 60}, {31.5f, 64}, {12.6f, 26}, {0.4f, 0}, {0.f, 0}, {-0.7f, 0}, {3e9f, 2147483646}};
  for (const Case& c : cases) EXPECT_EQ(LevelPlayManager::rewardFor(c.seconds), c.coins) << c.seconds;
}

TEST_P(LevelPlay, CompletionUnlocksOnlyFromTheHighestUnlockedLevel) {
  struct Case {
    int current, maxPlayed, after;
  } cases[] = {{18, 18, 19}, {19, 19, 19}, {3, 7, 7}, {0, 0, 1}};
  for (const Case& c : cases) {
    world.store().setInt(mode().unlockKey, c.maxPlayed);
    drive(0);
    *mode().currentLevel = c.current;
    mode().complete();
    EXPECT_EQ(world.store().getInt(mode().unlockKey, -1), c.after) << c.current << "/" << c.maxPlayed;
  }
}

TEST_P(LevelPlay, CompletionPaysShowsThePanelAndCrawls) {
  world.store().setInt("TotalCoins", 100);
  drive(0);
  // 30.5 s pay 60 coins, which bring the 100 in the store to 160.
  world.timer().totalTimeSec = 30.5f;
  // Drops the calls made while the level started, so the list compared below holds only what
  // completion asked for, in order.
  world.ads.clear();
  mode().complete();
  EXPECT_EQ(world.store().getInt("TotalCoins", 0), 160);
  EXPECT_EQ(world.text("Canvas/Completed/Coins").text(), "60");
  EXPECT_EQ(world.musicClip(), "LevelComplete");
  EXPECT_FALSE(world.find("Cars/Car0/All Audio Sources").activeSelf());
  // The panel comes with the advert routine, a couple of frames later.
  EXPECT_FALSE(world.shown("Canvas/Completed"));
  world.frames(3);
  EXPECT_TRUE(world.shown("Canvas/Completed"));
  EXPECT_FLOAT_EQ(world.timeScale(), 0.0001f);
  const std::vector<std::string> expected{"hideAllBanners", "showBanner TopLeft", "showBanner TopRight",
                                          "showInterstitial"};
  EXPECT_EQ(world.ads.calls(), expected);
}

TEST(LevelPlayStore, CompletionIsOnDiskBeforeTheNextFrame) {
  TempFolder dir("gameplay-store");
  std::string path = dir / "settings.json";
  {
    // Declared before the world that plays on it, so it is destroyed after that world.
    SettingsStore store(path);
    ParkingWorld world(&store);
    world.store().setInt("LevelIndex", 0);
    LevelSelection::Currentlevel = 0;
    world.play("GamePlay");
    // Brings the file up to date first. The store being clean again after the completion then
    // shows that the completion saved its own changes.
    world.store().flush();
    GameManager::Instance->OnButtonClick("OkObj");
    world.timer().totalTimeSec = 12.6f;
    GameManager::Instance->OnLevelComplete();
    EXPECT_FALSE(store.dirty());
    // A fresh store reading the file sees the unlock and the coins.
    SettingsStore reread(path);
    EXPECT_EQ(reread.getInt("MaxPlayed", 0), 1);
    EXPECT_EQ(reread.getInt("TotalCoins", 0), 26);
  }
}

TEST_P(LevelPlay, DamageFailureShowsTheFailurePanel) {
  drive(0);
  world.store().setInt("TotalCoins", 40);
  world.ads.clear();
  mode().fail();
  EXPECT_EQ(world.text("Canvas/AdPanelText").text(), "Level Failed");
  EXPECT_EQ(world.musicClip(), "LevelFail");
  EXPECT_FALSE(world.find("Cars/Car0/All Audio Sources").activeSelf());
  world.frames(3);
  EXPECT_TRUE(world.shown("Canvas/Failed"));
  EXPECT_FLOAT_EQ(world.timeScale(), 0.0001f);
  EXPECT_EQ(world.count("showInterstitial"), 1);
  // A failure neither pays nor takes coins.
  EXPECT_EQ(world.store().getInt("TotalCoins", 0), 40);
  EXPECT_EQ(manager().outcome(), LevelPlayManager::Outcome::Failed);
}

TEST_P(LevelPlay, TimeOverFailsTheLevelOfItsOwnMode) {
  drive(0);
  // 60 s at half a second a frame are 120 frames; the extra one carries the countdown past zero.
  world.frames(static_cast<int>(levelSeconds(0) / 0.5f) + 1, 0.5f);
  EXPECT_TRUE(world.timer().TimeOver);
  EXPECT_EQ(world.text("Canvas/TimeText").text(), "Time Over");
  EXPECT_TRUE(world.logged("timeover"));
  // Both modes use the same Timer class, so this checks that the time-out reached the manager of
  // the mode being played.
  EXPECT_EQ(manager().outcome(), LevelPlayManager::Outcome::Failed);
  world.frames(3);
  EXPECT_TRUE(world.shown("Canvas/Failed"));
  EXPECT_EQ(world.count("showInterstitial"), 1);
}

TEST_P(LevelPlay, OutcomeLatchFirstReportStands) {
  drive(0);
  world.store().setInt("TotalCoins", 0);
  world.ads.clear();
  mode().fail();
  mode().fail();  // the damage and then the countdown
  world.frames(3);
  EXPECT_EQ(world.count("showInterstitial"), 1);
  EXPECT_TRUE(world.logged("ignored, the level is already failed"));

  // A level already won is not failed over, and pays once.
  drive(0);
  world.timer().totalTimeSec = 20.f;
  world.ads.clear();
  mode().complete();
  world.frames(3);
  mode().fail();
  mode().complete();
  world.frames(3);
  EXPECT_TRUE(world.shown("Canvas/Completed"));
  EXPECT_FALSE(world.shown("Canvas/Failed"));
  EXPECT_NE(world.text("Canvas/AdPanelText").text(), "Level Failed");
  EXPECT_EQ(world.musicClip(), "LevelComplete");
  // 20 s pay 40 once; a second completion that got through would make it 80.
  EXPECT_EQ(world.store().getInt("TotalCoins", 0), 40);
  EXPECT_EQ(world.store().getInt(mode().unlockKey, 0), 1);
  EXPECT_EQ(world.count("showInterstitial"), 1);
  EXPECT_TRUE(world.logged("ignored, the level is already completed"));
}

TEST_P(LevelPlay, AdvertRoutineRunsOnRealTimeWhileTheGameIsFrozen) {
  world.store().setInt(mode().levelKey, 0);
  world.play(mode().scene);  // objective still up: time scale 0
  // Failing with the time scale at 0 shows that the panel does not wait on game time, which would
  // never pass here.
  mode().fail();
  world.frames(3);
  EXPECT_TRUE(world.shown("Canvas/Failed"));
  // Behind the panel the game crawls at 1/10000: a minute of real time moves
  // the countdown by six thousandths of a second.
  float before = world.timer().totalTimeSec;
  world.frames(60, 1.f);
  EXPECT_NEAR(world.timer().totalTimeSec, before - 0.006f, 1e-4f);
}

TEST_P(LevelPlay, PauseAndResume) {
  drive(0);
  mode().button("Pause");
  EXPECT_TRUE(world.audioPaused());
  EXPECT_EQ(world.text("Canvas/AdPanelText").text(), "Level Paused");
  world.frames(3);
  EXPECT_TRUE(world.shown("Canvas/Paused"));
  EXPECT_FLOAT_EQ(world.timeScale(), 0.0001f);
  world.ads.clear();
  mode().button("Resume");
  EXPECT_FALSE(world.audioPaused());
  EXPECT_EQ(world.timeScale(), 1.f);
  EXPECT_FALSE(world.shown("Canvas/Paused"));
  // A few more frames, so that anything left over from the pause would have had time to slow the
  // game again.
  world.frames(3);
  EXPECT_EQ(world.timeScale(), 1.f);
  const std::vector<std::string> expected{"hideAllBanners", "showBanner TopLeft"};
  EXPECT_EQ(world.ads.calls(), expected);
}

TEST_P(LevelPlay, ResumeRightAfterPauseDoesNotBringThePanelBack) {
  drive(0);
  // The panel takes some frames to appear, so this Resume arrives while it is still pending and
  // has to call it off.
  mode().button("Pause");
  mode().button("Resume");
  world.frames(3);
  EXPECT_FALSE(world.shown("Canvas/Paused"));
  EXPECT_EQ(world.timeScale(), 1.f);
}

TEST_P(LevelPlay, PauseOverAnEndedLevelIsIgnored) {
  drive(0);
  mode().fail();
  world.frames(3);
  // An ended level has its own panel up. Letting the pause through would replace the text and mute
  // the sound, which the checks below rule out.
  mode().button("Pause");
  world.frames(3);
  EXPECT_FALSE(world.shown("Canvas/Paused"));
  EXPECT_EQ(world.text("Canvas/AdPanelText").text(), "Level Failed");
  EXPECT_FALSE(world.audioPaused());
}

TEST_P(LevelPlay, RestartReloadsTheSceneAsynchronously) {
  drive(0);
  mode().fail();
  world.frames(3);
  mode().button("Restart");
  // Shown at once, because the old scene is still running while the new one loads. After two
  // frames the same path leads to the new scene's panel, which starts hidden.
  EXPECT_TRUE(world.shown("Canvas/Loading"));
  world.frames(2);
  EXPECT_EQ(world.engine->activeSceneName(), mode().scene);
  EXPECT_FALSE(world.shown("Canvas/Loading"));
  EXPECT_EQ(manager().outcome(), LevelPlayManager::Outcome::None);
  EXPECT_EQ(world.timeScale(), 0.f);  // the new scene's objective
}

TEST_P(LevelPlay, MainMenuAndNextLeaveTheScene) {
  drive(0);
  mode().button("MainMenu");
  world.frames(1);
  EXPECT_EQ(world.engine->activeSceneName(), "MainMenu");

  drive(0);
  world.ads.clear();
  mode().button("Next");
  EXPECT_EQ(world.store().getInt(mode().nextKey, 0), 1);
  // The flag for the selection screen has to be saved before the scene is left.
  EXPECT_FALSE(world.store().dirty());
  EXPECT_EQ(world.ads.calls().back(), "hideBanner BottomRight");
  world.frames(1);
  EXPECT_EQ(world.engine->activeSceneName(), mode().nextScene);
}

TEST_P(LevelPlay, UnknownButtonOnlyClicks) {
  drive(0);
  // This frame and the clear leave behind what starting the level queued, so the one pending sound
  // and the empty advert list belong to this press.
  world.frames(1);
  world.ads.clear();
  mode().button("pause");  // names compare exactly
  const auto& shots = world.engine->system<AudioSystem>().pendingOneShots();
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0].clip->name(), "BtnClick");
  world.frames(3);
  EXPECT_FALSE(world.audioPaused());
  EXPECT_FALSE(world.shown("Canvas/Paused"));
  EXPECT_EQ(world.timeScale(), 1.f);
  EXPECT_TRUE(world.ads.calls().empty());
}

TEST_P(LevelPlay, ReviveAfterDamagePutsThePlayerBackInPlay) {
  drive(0);
  VehicleDamage& damage = world.damageOf(0);
  // The failure is reported by hand below, so the health is put under zero here to give the revive
  // something to restore.
  damage.PlayerHealth = -10.f;
  mode().fail();
  world.frames(3);
  world.ads.clear();
  mode().revive();
  EXPECT_TRUE(world.ads.calls().empty()) << "the banners stay as the failure left them";
  EXPECT_EQ(world.timeScale(), 1.f);
  EXPECT_FLOAT_EQ(damage.PlayerHealth, 100.f);
  EXPECT_FLOAT_EQ(world.find("Canvas/HealthBar").getComponent<Image>()->fillAmount(), 1.f);
  EXPECT_FALSE(world.shown("Canvas/Failed"));
  EXPECT_TRUE(world.find("Cars/Car0/All Audio Sources").activeSelf());
  EXPECT_EQ(world.musicClip(), "GPSound");
  EXPECT_TRUE(world.music().isPlaying());
  // Back in play: a later outcome counts again.
  world.timer().totalTimeSec = 10.f;
  mode().complete();
  EXPECT_EQ(manager().outcome(), LevelPlayManager::Outcome::Completed);
  // Ten seconds left pay 20 coins, so the reward works again after a revive.
  EXPECT_EQ(world.store().getInt("TotalCoins", 0), 20);
}

TEST_P(LevelPlay, ReviveAfterTimeOverGivesTimeBack) {
  drive(0);
  // 62 frames of one second run past the 60 s limit of level 0.
  world.frames(static_cast<int>(levelSeconds(0)) + 2, 1.f);
  ASSERT_EQ(manager().outcome(), LevelPlayManager::Outcome::Failed);
  world.frames(3);
  mode().revive();
  EXPECT_FALSE(world.timer().TimeOver);
  EXPECT_FLOAT_EQ(world.timer().totalTimeSec, LevelPlayManager::kDefaultReviveSeconds);
  world.frames(1, 1.f);
  EXPECT_EQ(world.text("Canvas/TimeText").text(), "00:29");
  // The limit holds again: running out a second time fails again.
  world.frames(31, 1.f);
  EXPECT_EQ(manager().outcome(), LevelPlayManager::Outcome::Failed);
}

TEST_P(LevelPlay, ReviveWithoutAFailureChangesNothing) {
  drive(0);
  world.timer().totalTimeSec = 5.f;
  mode().complete();
  world.frames(3);
  mode().revive();
  // The crawl behind the completion panel stays as it was; a revive that got through would have
  // set the time scale to 1.
  EXPECT_FLOAT_EQ(world.timeScale(), 0.0001f);
  EXPECT_EQ(manager().outcome(), LevelPlayManager::Outcome::Completed);
  EXPECT_TRUE(world.logged("ignored, the level has not failed"));
}

// The addresses of the two tables serve as parameters, so comparing pointers is enough to name the
// runs Mode1 and Mode2 in the test output.
INSTANTIATE_TEST_SUITE_P(Modes, LevelPlay, ::testing::Values(&kMode1, &kMode2),
                         [](const auto& info) { return info.param == &kMode1 ? "Mode1" : "Mode2"; });

// Tests may hold on to Instance across a scene change: it turns false when its scene goes, and
// loading one mode does not set the other's.
TEST(LevelPlayInstances, InstanceReadsNullOnceItsSceneIsGone) {
  ParkingWorld world;
  world.play("GamePlay");
  EXPECT_TRUE(GameManager::Instance);
  world.play("MainMenu");
  EXPECT_FALSE(GameManager::Instance);
  world.play("GamePlay2");
  EXPECT_TRUE(GameManger2::Instance2);
  EXPECT_FALSE(GameManager::Instance);
}

}  // namespace
}  // namespace bl::test
