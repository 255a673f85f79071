// The truck mission: the level menu's 6 s hand-over to build index 7, the
// mission set-up on the level's start marker, win counting, the pause at
// 0.002, the panel buttons and the win/failure latch.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ParkingSceneFixture.h"
#include "gameplay/GameManager22.h"
#include "gameplay/LevelTimeLimit.h"
#include "gameplay/MenuManager.h"
#include "gameplay/MissionClock.h"
#include "gameplay/MissionGoal.h"
#include "platform/physics/Collider.h"

namespace bl::test {
namespace {

// The lists get exactly these sizes, so the highest valid indices are 4 for a level and 1 for a
// truck. The tests for clamping and for the end of the level list count from them.
constexpr int kTruckLevels = 5;
constexpr int kTruckCount = 2;

// Gives each level its own spot, so a truck put on the wrong marker is noticed: level 2 starts at
// (-4, 0.7, 6).
Vec3 truckStartOf(int level) { return Vec3(-20.f + 8.f * level, 0.7f, 3.f * level); }

// The smallest menu that can hand over to the mission. The loading panel starts hidden, so seeing
// it later proves that the level choice switched it on.
void buildTruckMenu(Scene& s) {
  auto* menu = add<MenuManager>(s.addRoot("MenuManager"));
  Object& canvas = s.addRoot("Canvas");
  menu->LevelSelectionPanel = &canvas.addChild("Levels");
  menu->LoadingPanel = &canvas.addChild("Loading");
  menu->LoadingPanel->setActive(false);
}

// Builds the scene in its state before set-up: environment, levels and trucks are all off, so
// whatever a test finds switched on was switched on by the manager. Tests look objects up by path,
// such as "Levels/Level2/Start", so the names here must match theirs.
void buildTruckMission(Scene& s) {
  Object& managerObject = s.addRoot("GameManager22");
  Object& env = s.addRoot("Env");
  env.setActive(false);
  Object& canvas = s.addRoot("Canvas");
  for (const char* panel : {"Win", "Failed", "Pause", "Instructions", "TimeCounter", "EngineStart"})
    canvas.addChild(panel);
  // Instructions and EngineStart stay on, because the tests check that they get hidden.
  for (const char* panel : {"Win", "Failed", "Pause", "TimeCounter"}) canvas.findChild(panel)->setActive(false);
  Object& levels = s.addRoot("Levels");
  Object& trucks = s.addRoot("Trucks");
  auto* m = add<GameManager22>(managerObject);
  // Position, heading and time limit all depend on the index, so each level can be told from the
  // others. Level 2 has its marker turned to 30 degrees and a limit of 50 s.
  for (int i = 0; i < kTruckLevels; ++i) {
    Object& level = levels.addChild("Level" + std::to_string(i));
    level.setActive(false);
    Object& marker = level.addChild("Start");
    marker.setTag("StartingPoint");
    marker.setLocalPosition(truckStartOf(i));
    marker.setLocalEulerAngles(Vec3(0.f, 15.f * i, 0.f));
    add<LevelTimeLimit>(level)->seconds = 30.f + 10.f * i;
    m->Levels.push_back(&level);
  }
  for (int i = 0; i < kTruckCount; ++i) {
    Object& truck = trucks.addChild("Truck" + std::to_string(i));
    truck.setActive(false);
    m->Trucks.push_back(&truck);
  }
  m->Env = &env;
  m->Win_Panel = canvas.findChild("Win");
  m->Failed_Panel = canvas.findChild("Failed");
  m->PausePanal = canvas.findChild("Pause");
  m->InstructionPanal = canvas.findChild("Instructions");
  m->TimeCounrterdisable = canvas.findChild("TimeCounter");
  // The clock sits on the counter panel itself, so hiding that panel also switches off the object
  // the clock belongs to.
  auto* clock = add<MissionClock>(*m->TimeCounrterdisable);
  clock->label = add<Text>(m->TimeCounrterdisable->addChild("Time"));
  m->EngineStartButtonOFF = canvas.findChild("EngineStart");
  m->MyText = add<Text>(canvas.addChild("Score"));
  m->horn = add<AudioSource>(s.addRoot("Horn"));
  m->horn->clip = addClip(s, "Horn");
}

class Truck : public ::testing::Test {
 protected:
  // Registers the scenes under the names the build order uses. The order matters because the menu
  // loads the mission by index: "TruckMission" must stay eighth in the list to have index 7.
  Truck() {
    scenes.add("TruckMenu", buildTruckMenu);
    scenes.add("TruckMission", buildTruckMission);
    scenes.add("MainMenu", buildEmptyScene);
    engine = std::make_unique<Engine>(Engine::Services{&memory, &ads, &links, &scenes});
    // The game's own order: the main menu at 1, the mission at 7.
    engine->setBuildOrder({"Splash", "MainMenu", "ModeSelection", "LevelSelection", "LevelSelection2",
                           "LevelSelection3", "VehicleSelection", "TruckMission", "VechicalSelectoin2",
                           "VechicalSelectoin_new", "GamePlay", "GamePlay2", "GamePlay_Torvane", "TruckMenu",
                           "TractorMenu"});
    // The selected level is static and outlives the engine, so without this reset a test would
    // start with the level the previous one left.
    MenuManager::LevelSelectionNo = 0;
  }
  // Loads at once and then runs one frame, in which the new scene's components do their set-up. A
  // failed ASSERT leaves only this helper, not the test that called it.
  void load(const char* scene) {
    std::string error;
    ASSERT_TRUE(engine->loadSceneNow(scene, &error)) << error;
    engine->runFrame(kFrame);
  }
  // The level has to be chosen before the load, because the manager picks it up while the mission
  // is being set up.
  void mission(int level) {
    MenuManager::LevelSelectionNo = level;
    load("TruckMission");
  }
  GameManager22& gm() { return *GameManager22::Inst; }
  // Reads the object's own flag and ignores its parents, so a child of a hidden panel can still
  // count as shown. The path must exist, as the result of find is used unchecked.
  bool shown(const std::string& path) { return engine->activeScene()->find(path)->activeSelf(); }
  void frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) engine->runFrame(dt);
  }
  int32_t unlocked() { return engine->settings().getInt("LevelsUnlocked", 0); }

  SettingsStore memory;
  RecordingAds ads;
  RecordingLinkOpener links;
  CodeSceneSource scenes;
  // Declared last so that it is destroyed first: the engine holds pointers to the four services
  // above.
  std::unique_ptr<Engine> engine;
};

TEST_F(Truck, BuildOrderPutsTheMissionAtSevenAndTheMainMenuAtOne) {
  EXPECT_EQ(engine->buildIndexOf("TruckMission"), MenuManager::kMissionBuildIndex);
  EXPECT_EQ(engine->buildIndexOf("MainMenu"), 1);
}

TEST_F(Truck, MenuChoiceLoadsTheMissionSixSecondsLater) {
  // Stands for a menu entered from a paused mission. Were the slow scale kept, the 6 s wait would
  // last 3000 s.
  engine->time().setTimeScale(0.002f);
  load("TruckMenu");
  EXPECT_EQ(engine->time().timeScale(), 1.f);
  // The fallback of -1 tells a key the menu really stored as 0 from one that is missing.
  EXPECT_EQ(engine->settings().getInt("Control", -1), 0);
  MenuManager::insta->Levels(3);
  EXPECT_EQ(MenuManager::LevelSelectionNo, 3);
  EXPECT_FALSE(shown("Canvas/Levels"));
  EXPECT_TRUE(shown("Canvas/Loading"));
  // 350 frames are about 5.83 s, just short of the hand-over; the 20 after them reach about 6.17
  // s.
  frames(5 * 60 + 50);
  EXPECT_EQ(engine->activeSceneName(), "TruckMenu");
  frames(20);
  EXPECT_EQ(engine->activeSceneName(), "TruckMission");
  EXPECT_EQ(gm().Levelno, 3);
}

TEST_F(Truck, MenuKeepsAStoredControlKey) {
  engine->settings().setInt("Control", 5);
  load("TruckMenu");
  EXPECT_EQ(engine->settings().getInt("Control", -1), 5);
}

TEST_F(Truck, MissionSetUpPlacesTheStoredTruckOnTheLevelsMarker) {
  engine->settings().setInt("carselection", 1);
  engine->system<AudioSystem>().setPaused(true);  // the last mission ended on a panel
  mission(2);
  EXPECT_FALSE(engine->system<AudioSystem>().paused());
  EXPECT_TRUE(shown("Env"));
  EXPECT_TRUE(shown("Levels/Level2"));
  EXPECT_FALSE(shown("Levels/Level1"));
  EXPECT_EQ(gm().PlayerStartingPoint.get(), engine->activeScene()->find("Levels/Level2/Start"));
  Object& truck = *engine->activeScene()->find("Trucks/Truck1");
  EXPECT_TRUE(truck.activeSelf());
  EXPECT_FALSE(shown("Trucks/Truck0"));
  EXPECT_NEAR(glm::distance(truck.localPosition(), truckStartOf(2)), 0.f, 1e-4f);
  EXPECT_NEAR(truck.localEulerAngles().y, 30.f, 1e-3f);
  EXPECT_TRUE(shown("Canvas/TimeCounter"));
  // Comparing the whole list fixes the order too: every position is hidden before the top banner
  // is shown, and no other ad call may slip in.
  const std::vector<std::string> banners{"hideBanner Top",     "hideBanner BottomRight", "hideBanner BottomLeft",
                                         "hideBanner TopLeft", "hideBanner TopRight",    "showBanner Top"};
  EXPECT_EQ(ads.calls(), banners);
  EXPECT_EQ(engine->activeScene()->find("Canvas/Score")->getComponent<Text>()->text(), "0");
  // The score changes while the mission runs, and the label has to follow within one frame.
  engine->settings().setInt("score", 42);
  frames(1);
  EXPECT_EQ(engine->activeScene()->find("Canvas/Score")->getComponent<Text>()->text(), "42");
}

TEST_F(Truck, LevelOrTruckOutsideTheListsPlaysTheNearest) {
  engine->settings().setInt("carselection", 9);
  // Level 12 becomes 4 and truck 9 becomes 1. The corrected level is also written back to the
  // static selection.
  mission(12);
  EXPECT_EQ(gm().Levelno, kTruckLevels - 1);
  EXPECT_EQ(MenuManager::LevelSelectionNo, kTruckLevels - 1);
  EXPECT_EQ(gm().Truckno, kTruckCount - 1);
  EXPECT_TRUE(shown("Levels/Level4"));
  EXPECT_TRUE(shown("Trucks/Truck1"));
}

TEST_F(Truck, WinRaisesTheUnlockCountOnlyWhenItEqualsTheLevel) {
  // The count goes up only on an exact match: winning level 3 with 3 unlocked gives 4, while
  // replaying level 2 with 4 unlocked changes nothing. The 57 shows that a count beyond the level
  // list is neither lowered nor raised.
  struct Case {
    int level, before, after;
  } cases[] = {{0, 0, 1}, {0, 1, 1}, {3, 3, 4}, {2, 4, 4}, {4, 57, 57}, {4, 4, 5}};
  for (const Case& c : cases) {
    engine->settings().setInt("LevelsUnlocked", c.before);
    // Each case needs a fresh mission, because an outcome is latched until the next load.
    mission(c.level);
    gm().Win();
    EXPECT_EQ(unlocked(), c.after) << c.level << "/" << c.before;
  }
}

TEST_F(Truck, WinAndFailureShowTheirPanelAndLeaveAudioPaused) {
  mission(1);
  gm().Win();
  EXPECT_TRUE(shown("Canvas/Win"));
  EXPECT_FALSE(shown("Canvas/TimeCounter"));
  EXPECT_TRUE(engine->system<AudioSystem>().paused());
  EXPECT_EQ(engine->system().lines().back(), "Win");
  EXPECT_EQ(engine->time().timeScale(), 1.f);

  mission(1);
  EXPECT_FALSE(engine->system<AudioSystem>().paused());
  gm().Failed();
  EXPECT_TRUE(shown("Canvas/Failed"));
  EXPECT_FALSE(shown("Canvas/TimeCounter"));
  EXPECT_TRUE(engine->system<AudioSystem>().paused());
  EXPECT_EQ(engine->system().lines().back(), "Failed");
  // Level 1 was won while the count stood at 0, which is no match, and a failure never raises it.
  EXPECT_EQ(unlocked(), 0);
}

TEST_F(Truck, FirstOutcomeStands) {
  mission(0);
  gm().Win();
  // The second call must change nothing and log the reason, naming the outcome that already
  // stands.
  gm().Win();
  EXPECT_EQ(engine->system().lines().back(), "GameManager22: Win ignored, the mission is already won");
  gm().Failed();
  EXPECT_EQ(engine->system().lines().back(), "GameManager22: Failed ignored, the mission is already won");
  EXPECT_TRUE(shown("Canvas/Win"));
  EXPECT_FALSE(shown("Canvas/Failed"));
  EXPECT_EQ(unlocked(), 1);

  mission(0);
  gm().Failed();
  gm().Win();
  EXPECT_EQ(engine->system().lines().back(), "GameManager22: Win ignored, the mission is already failed");
  EXPECT_FALSE(shown("Canvas/Win"));
  EXPECT_EQ(unlocked(), 1);
}

TEST_F(Truck, PauseSlowsTheWorldToTwoThousandthsAndResume) {
  mission(0);
  // Starts the 0.5 s delay after which the engine start button disappears. It counts game time, so
  // the pause that follows stretches it.
  gm().offbutton();
  gm().GamePlayFunc("Pause");
  EXPECT_TRUE(shown("Canvas/Pause"));
  EXPECT_FALSE(shown("Canvas/TimeCounter"));
  EXPECT_FLOAT_EQ(engine->time().timeScale(), 0.002f);
  // 0.5 game seconds take 250 real seconds now.
  frames(240, 1.f);
  EXPECT_TRUE(shown("Canvas/EngineStart"));
  // The 240 frames so far made 0.48 game seconds; these 20 bring it to 0.52, past the delay.
  frames(20, 1.f);
  EXPECT_FALSE(shown("Canvas/EngineStart"));
  // Drops the calls made by set-up and pause, so the list below holds only what Resume does.
  ads.clear();
  gm().GamePlayFunc("Resume");
  EXPECT_FALSE(shown("Canvas/Pause"));
  EXPECT_TRUE(shown("Canvas/TimeCounter"));
  EXPECT_EQ(engine->time().timeScale(), 1.f);
  const std::vector<std::string> banners{"hideBanner Top", "showBanner Top"};
  EXPECT_EQ(ads.calls(), banners);
}

TEST_F(Truck, SkipHidesTheInstructions) {
  mission(0);
  gm().GamePlayFunc("Skip");
  EXPECT_FALSE(shown("Canvas/Instructions"));
}

TEST_F(Truck, RestartNextAndMenu) {
  mission(1);
  // A load takes effect after the frame; the new scene starts in the next.
  gm().GamePlayFunc("Restart");
  frames(2);
  EXPECT_EQ(engine->activeSceneName(), "TruckMission");
  EXPECT_EQ(gm().Levelno, 1);

  gm().GamePlayFunc("Next");
  // The selection moves on at once, before the load takes effect, so the reloaded scene already
  // finds level 2.
  EXPECT_EQ(MenuManager::LevelSelectionNo, 2);
  frames(2);
  EXPECT_EQ(engine->activeSceneName(), "TruckMission");
  EXPECT_EQ(engine->activeSceneBuildIndex(), 7);
  EXPECT_EQ(gm().Levelno, 2);
  EXPECT_TRUE(shown("Levels/Level2"));

  gm().GamePlayFunc("Menu");
  // One frame is enough here, as only the scene's name is checked and nothing in it has to start.
  frames(1);
  EXPECT_EQ(engine->activeSceneName(), "MainMenu");
}

TEST_F(Truck, NextAfterTheLastLevelReturnsToTheLevelMenu) {
  mission(kTruckLevels - 1);
  gm().GamePlayFunc("Next");
  // The selection stays on the last level, 4, instead of running past the list.
  EXPECT_EQ(MenuManager::LevelSelectionNo, kTruckLevels - 1);
  frames(1);
  EXPECT_EQ(engine->activeSceneName(), "TruckMenu");
}

TEST_F(Truck, TimeCounterRunsTheLevelsLimitWhileShownAndFailsOnce) {
  mission(2);  // 50 s
  gm().GamePlayFunc("Skip");
  auto& clock = *engine->activeScene()->find("Canvas/TimeCounter")->getComponent<MissionClock>();
  Text& label = *engine->activeScene()->find("Canvas/TimeCounter/Time")->getComponent<Text>();
  frames(1);  // the counter starts in the frame after the mission shows it
  EXPECT_NEAR(clock.secondsLeft, 50.f, 0.05f);
  // The label rounds down: one frame in, about 49.98 s are left and it reads 49.
  EXPECT_EQ(label.text(), "00:49");
  // 630 frames are 10.5 s, which takes 50 down to 39.5.
  frames(630);
  EXPECT_NEAR(clock.secondsLeft, 39.5f, 0.05f);
  EXPECT_EQ(label.text(), "00:39");
  // Hidden behind the pause panel, the counter stands still.
  gm().GamePlayFunc("Pause");
  // At the pause's scale these 200 s are 0.4 game seconds, enough to break the 0.05 tolerance
  // below if the counter were still running.
  frames(200, 1.f);
  gm().GamePlayFunc("Resume");
  EXPECT_NEAR(clock.secondsLeft, 39.5f, 0.05f);
  // 40 s outlast the 39.5 s left, so frames also run after the failure and would reveal a repeated
  // one in the log.
  frames(40 * 60);
  EXPECT_TRUE(gm().failed());
  EXPECT_TRUE(shown("Canvas/Failed"));
  EXPECT_EQ(label.text(), "Time Over");
  int failures = 0;
  for (auto& line : engine->system().lines()) failures += line == "Failed";
  EXPECT_EQ(failures, 1);
}

TEST_F(Truck, TimeCounterWaitsForTheInstructions) {
  mission(0);  // 30 s
  // 10 s pass with the instructions still open, and the full 30 s must remain.
  frames(10 * 60);
  auto& clock = *engine->activeScene()->find("Canvas/TimeCounter")->getComponent<MissionClock>();
  EXPECT_FLOAT_EQ(clock.secondsLeft, 30.f);
  gm().GamePlayFunc("Skip");
  frames(60);
  EXPECT_NEAR(clock.secondsLeft, 29.f, 0.05f);
}

TEST_F(Truck, TimeCounterStopsOnceTheMissionIsWon) {
  mission(0);
  frames(60);
  gm().Win();
  frames(60 * 60);
  EXPECT_TRUE(gm().completed());
  EXPECT_FALSE(shown("Canvas/Failed"));
}

// A truck standing still in the bay at each heading: the default bay takes any
// heading, a dock facing south (yaw 180) only a truck backed on, nose south.
TEST_F(Truck, BayWinsOnlyForATruckFacingItsWay) {
  struct Case {
    float limitDeg, bayYaw, truckYaw;
    bool wins;
  };
  // The difference in heading is taken the short way round: -150 is the same as 210, 30 degrees
  // from a bay at 180, and wins within 45. -130 is 230, 50 degrees off, and does not. A limit of
  // 180 accepts even the opposite heading.
  const Case cases[] = {
      {180.f, 180.f, 0.f, true},   {180.f, 0.f, 90.f, true},     {45.f, 180.f, 180.f, true},
      {45.f, 180.f, -150.f, true}, {45.f, 180.f, 140.f, true},   {45.f, 180.f, 0.f, false},
      {45.f, 180.f, 90.f, false},  {45.f, 180.f, -130.f, false}, {45.f, -90.f, -80.f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("limit " + std::to_string(c.limitDeg) + " bay " + std::to_string(c.bayYaw) + " truck " +
                 std::to_string(c.truckYaw));
    mission(0);
    Scene& s = *engine->activeScene();
    Object& bay = s.addRoot("Goal");
    bay.setLocalEulerAngles(Vec3(0.f, c.bayYaw, 0.f));
    auto* goal = add<MissionGoal>(bay);
    goal->facingWithinDeg = c.limitDeg;
    Object& truck = s.addRoot("Truck");
    truck.setTag("Player");
    truck.setLocalEulerAngles(Vec3(0.f, c.truckYaw, 0.f));
    // The trigger is called directly, without a physics step or a frame, so the win has to come
    // from this single call.
    goal->onTriggerStay(*add<BoxCollider>(truck));
    EXPECT_EQ(gm().completed(), c.wins);
  }
}

TEST_F(Truck, HornPlaysFromTheStart) {
  mission(0);
  gm().HornSound();
  EXPECT_TRUE(engine->activeScene()->find("Horn")->getComponent<AudioSource>()->isPlaying());
}

}  // namespace
}  // namespace bl::test
