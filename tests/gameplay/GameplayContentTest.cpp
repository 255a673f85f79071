// The committed gameplay scenes, loaded by the real loader and run with the
// real physics: every level of every mode starts clear of obstacles, shows
// the right parked cars, carries its time limit, and can be won in its bay
// or at its finish.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "frontend/LevelSelection.h"
#include "frontend/levelSelection2.h"
#include "gameplay/GP_Manager.h"
#include "gameplay/GameManager.h"
#include "gameplay/GameManager22.h"
#include "gameplay/GameManger2.h"
#include "gameplay/Game_Manager.h"
#include "gameplay/LevelTimeLimit.h"
#include "gameplay/MenuManager.h"
#include "gameplay/Timer.h"
#include "kit/ShippedGame.h"
#include "level/CheckpointController.h"
#include "level/Truck_collision.h"
#include "level/VehicleDamage.h"
#include "platform/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/VehicleController.h"

namespace bl::test {
namespace {

constexpr float kStep = 1.f / 60.f;

struct ParkingMode {
  const char* scene;
  const char* levelKey;
  int* currentLevel;
  LevelPlayManager* (*manager)();
};

class GameplayContent : public ::testing::Test {
 protected:
  Engine& engine() { return game_.engine(); }
  void start(const std::string& scene) {
    std::string error;
    ASSERT_TRUE(game_.app().start(scene, error)) << error;
    frames(1);
  }
  void frames(int n) { game_.frames(n, kStep); }
  Object* find(const std::string& path) { return game_.find(path); }
  void place(Object& car, const Vec3& position, const Quat& rotation) { ShippedGame::place(car, position, rotation); }

  // Every level of a parking mode: set-up, a clear start, and the bay.
  void checkParkingLevels(const ParkingMode& mode);

  ShippedGame game_{"gameplay-content"};
};

TEST_F(GameplayContent, EveryGameplaySceneLoads) {
  for (const char* scene : {"GamePlay", "GamePlay2", "GamePlay_Torvane", "TruckMenu", "TruckMission"}) {
    SCOPED_TRACE(scene);
    start(scene);
    EXPECT_EQ(engine().activeSceneName(), scene);
  }
  EXPECT_EQ(engine().buildIndexOf("TruckMission"), 7);
  EXPECT_EQ(engine().buildIndexOf("MainMenu"), 1);
}

void GameplayContent::checkParkingLevels(const ParkingMode& mode) {
  for (int level = 0; level < 20; ++level) {
    SCOPED_TRACE(std::string(mode.scene) + " level " + std::to_string(level));
    engine().settings().setInt(mode.levelKey, level);
    engine().settings().setInt("CarIndex", level % 6);
    *mode.currentLevel = level;
    start(mode.scene);
    LevelPlayManager* m = mode.manager();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->levelIndex(), level);
    Object& levelObject = *m->Levels[level];
    ASSERT_TRUE(m->PlayerPos);
    auto* limit = levelObject.getComponent<LevelTimeLimit>();
    ASSERT_NE(limit, nullptr);
    EXPECT_FLOAT_EQ(Timer::Instance->totalTimeSec, limit->seconds);
    const int group = LevelPlayManager::idleGroupFor(level);
    for (int g = 0; g < 5; ++g) EXPECT_EQ(m->IdleCarGroup[g]->activeSelf(), g == group) << g;

    // Standing at the start for a second costs no health: nothing overlaps it.
    m->buttonClick("OkObj");
    frames(60);
    Object& car = *m->PlayerCar;
    auto* damage = car.getComponent<VehicleDamage>();
    ASSERT_NE(damage, nullptr);
    EXPECT_FLOAT_EQ(damage->PlayerHealth, 100.f);
    EXPECT_EQ(m->outcome(), LevelPlayManager::Outcome::None);

    // A level with a checkpoint route shows its bay once the car has been
    // through every gate in order.
    Object* bay = levelObject.findChild("Bay");
    ASSERT_NE(bay, nullptr);
    if (auto* route = levelObject.getComponentInChildren<CheckpointController>()) {
      EXPECT_FALSE(bay->activeSelf());
      for (auto& gate : route->CheckpointsList) {
        place(car, gate->object().position() + Vec3(0.f, 0.3f, 0.f), gate->object().rotation());
        frames(5);
      }
      EXPECT_TRUE(bay->activeSelf());
    }

    // Set down in the bay, lined up with it, the car completes the level
    // without touching anything: the bay is clear of the level's pieces and
    // of the parked cars shown with it.
    place(car, bay->position() + Vec3(0.f, 0.3f, 0.f), bay->rotation());
    frames(90);
    EXPECT_EQ(m->outcome(), LevelPlayManager::Outcome::Completed);
    EXPECT_FLOAT_EQ(damage->PlayerHealth, 100.f);
  }
}

TEST_F(GameplayContent, EveryModeOneLevelStartsClearAndParks) {
  checkParkingLevels({"GamePlay", "LevelIndex", &LevelSelection::Currentlevel,
                      [] { return static_cast<LevelPlayManager*>(GameManager::Instance.get()); }});
}

TEST_F(GameplayContent, EveryModeTwoLevelStartsClearAndParks) {
  checkParkingLevels({"GamePlay2", "LevelIndex2", &levelSelection2::Currentlevel2,
                      [] { return static_cast<LevelPlayManager*>(GameManger2::Instance2.get()); }});
}

TEST_F(GameplayContent, EveryModeThreeCourseStartsClearAndFinishes) {
  for (int level = 0; level < 20; ++level) {
    SCOPED_TRACE("course " + std::to_string(level));
    engine().settings().setInt("LevelIndex3", level);
    engine().settings().setInt("TotalCoins", 0);
    start("GamePlay_Torvane");
    Game_Manager& gm = *Game_Manager::_Instance;
    GP_Manager& gp = *GP_Manager::Instance;
    ASSERT_EQ(gm.Level_Number, level);
    ASSERT_EQ(gp.levelno_gp, level);
    Object& course = *gm.Levels[level];
    ASSERT_NE(course.child(0), nullptr);
    EXPECT_NE(course.child(0)->getComponent<Camera>(), nullptr) << "the intro camera comes first";
    EXPECT_EQ(gm.Starting_point[level]->parent(), &course);
    gm.startGame();
    frames(60);
    auto* lives = gm.Truck_g->getComponent<Truck_collision>();
    ASSERT_NE(lives, nullptr);
    EXPECT_EQ(lives->Level_Life, 3);
    Object* finish = course.findChild("Finish");
    ASSERT_NE(finish, nullptr);
    EXPECT_EQ(finish->tag(), "Finish");
    place(*gm.Truck_g, finish->position() - Vec3(0.f, 0.f, 5.f) + Vec3(0.f, 0.3f, 0.f), Quat(1.f, 0.f, 0.f, 0.f));
    for (int i = 0; i < 240 && !gp.completed(); ++i) {
      engine().input().setDriving(DrivingInput{0.4f, 0.f, 0.f, 0.f});
      frames(1);
    }
    engine().input().setDriving(DrivingInput{});
    EXPECT_TRUE(gp.completed());
    EXPECT_EQ(engine().settings().getInt("TotalCoins", 0), gp.Total_Points[level]);
  }
}

// Drives course 0 from its start to its finish on the car's own wheels: a
// simple pursuit of points along the course (through the slalom, the
// channel, over the hump and through the two gates) at a walking pace.
TEST_F(GameplayContent, ScriptedDriveFinishesCourseZero) {
  engine().settings().setInt("LevelIndex3", 0);
  engine().settings().setInt("CarIndex", 0);
  start("GamePlay_Torvane");
  Game_Manager& gm = *Game_Manager::_Instance;
  GP_Manager& gp = *GP_Manager::Instance;
  gm.startGame();
  const Vec3 route[] = {{4, 0, -50},       {-4, 0, -40},      {4, 0, -31},       {3.5f, 0, -28},   {0, 0, -24},
                        {1.8f, 0, -19.4f}, {2.9f, 0, -15.8f}, {2.9f, 0, -12.2f}, {1.8f, 0, -8.6f}, {0, 0, -5},
                        {0, 0, -2},        {3, 0, 5},         {3, 0, 12},        {3, 0, 19},       {4, 0, 29},
                        {4, 0, 32},        {4, 0, 34.5f},     {-4, 0, 41},       {-4, 0, 44},      {-4, 0, 46.5f},
                        {0, 0, 56},        {0, 0, 66}};
  Object& car = *gm.Truck_g;
  VehicleController& kit = *gm.truckController();
  size_t next = 0;
  float seconds = 0.f, stuck = 0.f, backing = 0.f;
  while (!gp.completed() && !gp.failed() && seconds < 120.f) {
    Vec3 to = route[next] - car.position();
    to.y = 0.f;
    if (glm::length(to) < 3.f && next + 1 < std::size(route)) {
      ++next;
      continue;
    }
    Vec3 ahead = car.forward();
    ahead.y = 0.f;
    float error = yawDegrees(to) - yawDegrees(ahead);
    while (error > 180.f) error -= 360.f;
    while (error < -180.f) error += 360.f;
    const float speed = kit.speedKmh();
    DrivingInput input;
    input.steer = glm::clamp(error / 25.f, -1.f, 1.f);
    // Pushed against a wall: back off a little with the wheels the other way.
    stuck = std::fabs(speed) < 1.f ? stuck + kStep : 0.f;
    if (stuck > 1.5f) backing = 1.2f;
    if (backing > 0.f) {
      backing -= kStep;
      input.steer = -input.steer;
      input.brake = 0.7f;  // the automatic box backs up on the brake at a standstill
    } else {
      input.throttle = speed < 14.f ? 0.6f : 0.f;
      input.brake = speed > 20.f ? 0.5f : 0.f;
    }
    engine().input().setDriving(input);
    frames(1);
    seconds += kStep;
  }
  engine().input().setDriving(DrivingInput{});
  EXPECT_TRUE(gp.completed()) << "stopped at " << car.position().x << "," << car.position().z << " heading for point "
                              << next << " after " << seconds << " s";
  EXPECT_GT(gm.Truck_g->getComponent<Truck_collision>()->Level_Life, 0);
  EXPECT_EQ(engine().settings().getInt("TotalCoins", 0), gp.Total_Points[0]);
  EXPECT_EQ(engine().settings().getInt("MaxPlayed3", 0), 1);
}

// "Next" on the completion panel goes through the mode's level selection,
// which starts the following level at once while one is left to start.
TEST_F(GameplayContent, NextGoesOnToTheFollowingLevelThroughTheLevelSelection) {
  struct Case {
    const char *scene, *levelKey, *selection;
    int level;
    bool startsNext;
    void (*complete)();
    void (*next)();
  } cases[] = {
      {"GamePlay", "LevelIndex", "LevelSelection", 4, true, [] { GameManager::Instance->OnLevelComplete(); },
       [] { GameManager::Instance->OnButtonClick("Next"); }},
      {"GamePlay", "LevelIndex", "LevelSelection", 18, false, [] { GameManager::Instance->OnLevelComplete(); },
       [] { GameManager::Instance->OnButtonClick("Next"); }},
      {"GamePlay2", "LevelIndex2", "LevelSelection2", 7, true, [] { GameManger2::Instance2->OnLevelComplete2(); },
       [] { GameManger2::Instance2->OnButtonClick2("Next"); }},
      {"GamePlay_Torvane", "LevelIndex3", "LevelSelection3", 12, true, [] { GP_Manager::Instance->Complete(); },
       [] { GP_Manager::Instance->GP_Buttons_Fun("Next"); }},
      {"GamePlay_Torvane", "LevelIndex3", "LevelSelection3", 13, false, [] { GP_Manager::Instance->Complete(); },
       [] { GP_Manager::Instance->GP_Buttons_Fun("Next"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " level " + std::to_string(c.level));
    engine().settings().setInt(c.levelKey, c.level);
    start(c.scene);
    c.complete();
    frames(3);
    c.next();
    frames(3);
    EXPECT_EQ(engine().activeSceneName(), c.startsNext ? c.scene : c.selection);
    EXPECT_EQ(engine().settings().getInt(c.levelKey, 0), c.level + 1);
  }
}

TEST_F(GameplayContent, TruckMenuHandsTheChosenLevelToTheMission) {
  start("TruckMenu");
  MenuManager::insta->Levels(4);
  frames(6 * 60 + 10);
  EXPECT_EQ(engine().activeSceneName(), "TruckMission");
  EXPECT_EQ(GameManager22::Inst->Levelno, 4);
}

TEST_F(GameplayContent, EveryTruckYardStartsOnItsMarkerAndDelivers) {
  for (int level = 0; level < 5; ++level) {
    SCOPED_TRACE("yard " + std::to_string(level));
    MenuManager::LevelSelectionNo = level;
    start("TruckMission");
    GameManager22& gm = *GameManager22::Inst;
    ASSERT_EQ(gm.Levelno, level);
    ASSERT_TRUE(gm.PlayerStartingPoint);
    EXPECT_EQ(gm.PlayerStartingPoint->parent(), gm.Levels[level].get());
    Object& truck = *gm.Trucks[gm.Truckno];
    frames(60);
    EXPECT_NEAR(glm::distance(truck.position() * Vec3(1, 0, 1), gm.PlayerStartingPoint->position() * Vec3(1, 0, 1)),
                0.f, 0.5f);
    Object* goal = gm.Levels[level]->findChild("Goal");
    ASSERT_NE(goal, nullptr);
    place(truck, goal->position() + Vec3(0.f, 0.3f, 0.f), goal->rotation());
    frames(120);
    EXPECT_TRUE(gm.completed());
    EXPECT_FALSE(gm.failed());
  }
}

}  // namespace
}  // namespace bl::test
