// The level objects of the committed parking levels, played in the real
// scenes: checkpoint routes with their arrow, barrier gates with the
// attendant, lifts up to a deck, walkers and intro cameras each work where a
// level places them, and the level set holds enough of each.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "cameras/playercamerascrips.h"
#include "frontend/LevelSelection.h"
#include "frontend/levelSelection2.h"
#include "gameplay/GameManager.h"
#include "gameplay/GameManger2.h"
#include "gameplay/Game_Manager.h"
#include "kit/ShippedGame.h"
#include "level/AIPatrol.h"
#include "level/BarrierTrigger.h"
#include "level/CheckpointController.h"
#include "level/Lift_Controller.h"
#include "level/LookAtTargetController.h"
#include "level/VehicleDamage.h"
#include "platform/Engine.h"
#include "platform/physics/Rigidbody.h"

namespace bl::test {
namespace {

// Frame counts below turn into game time through this step: 90 frames are 1.5 s, 300 are 5 s.
constexpr float kStep = 1.f / 60.f;

// Each test gets its own fixture object and so its own ShippedGame. Time moves only when a test
// asks for frames, so whatever needs time to happen, such as a trigger, a walk or a lift ride, has
// to be given enough of them before it is checked.
class LevelObjectsContent : public ::testing::Test {
 protected:
  Engine& engine() { return game_.engine(); }
  void frames(int n) { game_.frames(n, kStep); }
  // Adding one half before the cast rounds to the nearest frame, so 2.5 s is 150 frames even if
  // the float quotient lands just under it; a bare cast could drop a frame.
  void seconds(float s) { frames(static_cast<int>(s / kStep + 0.5f)); }
  Object* find(const std::string& path) { return game_.find(path); }
  void place(Object& car, const Vec3& position, const Quat& rotation) { ShippedGame::place(car, position, rotation); }
  // Gives a throttle and leaves the other three driving values at zero. The tests end each stretch
  // of driving with drive(0.f).
  void drive(float throttle) { engine().input().setDriving(DrivingInput{throttle, 0.f, 0.f, 0.f}); }

  // Starts every level of modes 1 and 2 whose level object `has` the thing
  // looked for and hands it, its manager and its car to `play` once the
  // objective is closed. Returns how many levels had it.
  int forEachLevelWith(const std::function<bool(Object&)>& has,
                       const std::function<void(Object& level, LevelPlayManager& m, Object& car)>& play) {
    // The manager is fetched through a function because Instance has to be read after the scene
    // has started; a pointer taken while this table is built would not belong to the level being
    // played. The casts give both modes the one base type.
    struct Mode {
      const char* scene;
      const char* levelKey;
      int* currentLevel;
      LevelPlayManager* (*manager)();
    } modes[] = {
        {"GamePlay", "LevelIndex", &LevelSelection::Currentlevel,
         [] { return static_cast<LevelPlayManager*>(GameManager::Instance.get()); }},
        {"GamePlay2", "LevelIndex2", &levelSelection2::Currentlevel2,
         [] { return static_cast<LevelPlayManager*>(GameManger2::Instance2.get()); }},
    };
    int found = 0;
    for (const Mode& mode : modes) {
      for (int level = 0; level < 20; ++level) {
        // The stored keys and the selection screen's static are written before the scene starts,
        // because the manager picks its level and car during start-up.
        engine().settings().setInt(mode.levelKey, level);
        // Cycles through car indexes 0 to 5, so level 7 plays car 1 and the levels found are
        // played with differing cars.
        engine().settings().setInt("CarIndex", level % 6);
        *mode.currentLevel = level;
        std::string error;
        // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does not compile
        // in a function returning int. The loop therefore goes on after a failed start, and the
        // null check below covers it.
        EXPECT_TRUE(game_.app().start(mode.scene, error)) << error;
        frames(1);
        LevelPlayManager* m = mode.manager();
        // The order matters: the manager, then the slot, then the search inside the level, each
        // guarding the one after it. A skipped level is not counted.
        if (!m || !m->Levels[level] || !has(*m->Levels[level])) continue;
        SCOPED_TRACE(std::string(mode.scene) + " level " + std::to_string(level));
        // Counted before the checks run, so a level that fails them still counts as having the
        // object.
        ++found;
        // The game stands frozen behind the objective until this press; without it the frames
        // below would move neither car nor walker.
        m->buttonClick("OkObj");
        frames(2);
        // An ASSERT that fails in the callback leaves only the callback, so the remaining levels
        // are still played.
        play(*m->Levels[level], *m, *m->PlayerCar);
        // Leaves the throttle at zero for the next level, however the callback returned.
        drive(0.f);
      }
    }
    return found;
  }

  ShippedGame game_{"level-objects"};
};

// The car drives only far enough to wake the arrow. After that it is set down on each gate in list
// order and finally in the bay, so the test covers the sequence of the route and not whether it
// can be steered.
TEST_F(LevelObjectsContent, CheckpointRoutesLeadGateByGateToTheBayWithTheArrow) {
  const int levels =
      forEachLevelWith([](Object& level) { return level.getComponentInChildren<CheckpointController>() != nullptr; },
                       [this](Object& level, LevelPlayManager& m, Object& car) {
                         auto& route = *level.getComponentInChildren<CheckpointController>();
                         Object* bay = level.findChild("Bay");
                         ASSERT_NE(bay, nullptr);
                         EXPECT_EQ(bay->tag(), "FinalParking");
                         EXPECT_FALSE(bay->activeSelf());
                         // The lookup has to find hidden objects too, since Look is expected to be
                         // switched off at this point.
                         Object* look = find("DriveCamera/Arrow/Look");
                         ASSERT_NE(look, nullptr);
                         ASSERT_TRUE(route.Arrow);
                         EXPECT_FALSE(look->activeSelf()) << "the arrow shows once the car drives off";
                         // Driving off the start shows the arrow, pointing at the first gate.
                         drive(0.4f);
                         // Waits at most 5 s and stops as soon as the arrow shows. Running out is
                         // not a failure here; the check after the loop reports it.
                         for (int i = 0; i < 300 && !look->activeSelf(); ++i) frames(1);
                         drive(0.f);
                         EXPECT_TRUE(look->activeSelf());
                         ASSERT_FALSE(route.CheckpointsList.empty());
                         EXPECT_EQ(route.Arrow->Target.get(), &route.CheckpointsList[0]->object());
                         for (auto& gate : route.CheckpointsList) {
                           EXPECT_TRUE(gate->object().activeSelf());
                           EXPECT_FALSE(bay->activeSelf());
                           // Set down slightly above the gate and turned its way, then given five
                           // frames for the contact to be noticed.
                           place(car, gate->object().position() + Vec3(0.f, 0.3f, 0.f), gate->object().rotation());
                           frames(5);
                           EXPECT_FALSE(gate->object().activeSelf()) << "a passed gate is hidden";
                         }
                         EXPECT_TRUE(bay->activeSelf());
                         EXPECT_EQ(route.Arrow->Target.get(), bay);
                         place(car, bay->position() + Vec3(0.f, 0.3f, 0.f), bay->rotation());
                         // A second and a half at rest in the bay has to be enough to complete the
                         // level, with no further input.
                         frames(90);
                         EXPECT_EQ(m.outcome(), LevelPlayManager::Outcome::Completed);
                       });
  // The lower bound also keeps the test from passing on nothing: with no matching level the
  // callback would never run.
  EXPECT_GE(levels, 3);
}

// Driven up the lane into the gate, the car is held while the attendant
// walks to its door, and is free again with its controls and its health
// whole once the cut-scene is over.
TEST_F(LevelObjectsContent, BarrierGatesHoldTheCarForTheTicketAndLetItThrough) {
  const int levels =
      forEachLevelWith([](Object& level) { return level.findChild("Barrier") != nullptr; },
                       [this](Object& level, LevelPlayManager&, Object& car) {
                         Object& gate = *level.findChild("Barrier");
                         auto& barrier = *gate.getComponent<BarrierTrigger>();
                         Object* controls = find("DriveCanvas");
                         ASSERT_NE(controls, nullptr);
                         EXPECT_EQ(barrier.Controls.get(), controls);
                         // Starts 13 units before the gate, facing it, and settles for half a
                         // second, so the car reaches the trigger by driving and not by being
                         // placed in it.
                         place(car, gate.position() - gate.forward() * 13.f + Vec3(0.f, 0.3f, 0.f), gate.rotation());
                         frames(30);
                         drive(0.35f);
                         // taketicket is true until the car reaches the gate, so its change ends
                         // the wait, which is limited to 10 s.
                         for (int i = 0; i < 600 && barrier.taketicket; ++i) frames(1);
                         drive(0.f);
                         ASSERT_FALSE(barrier.taketicket) << "the car never reached the gate";
                         EXPECT_FALSE(controls->activeSelf());
                         EXPECT_TRUE(car.getComponent<Rigidbody>()->isKinematic());
                         // Even a walk that used its whole time-out would end by 10 + 6 = 16 s,
                         // which leaves 2 s to spare.
                         seconds(18.f);  // the walk (well inside its 10 s time-out) and the 6 s after it
                         EXPECT_TRUE(controls->activeSelf());
                         EXPECT_FALSE(car.getComponent<Rigidbody>()->isKinematic());
                         EXPECT_FALSE(barrier.ParkingMan->activeSelf());
                         EXPECT_FLOAT_EQ(car.getComponent<VehicleDamage>()->PlayerHealth, 100.f);
                       });
  EXPECT_GE(levels, 2);
}

TEST_F(LevelObjectsContent, LiftsCarryTheCarUpToTheDeck) {
  const int levels =
      forEachLevelWith([](Object& level) { return level.getComponentInChildren<Lift_Controller>() != nullptr; },
                       [this](Object& level, LevelPlayManager&, Object& car) {
                         Object* lift = level.findChild("Lift0");
                         ASSERT_NE(lift, nullptr);
                         Object* bay = level.findChild("Bay");
                         ASSERT_NE(bay, nullptr);
                         // Fixes the deck height that the 5.5 limits below rely on: they allow the
                         // car half a unit under it.
                         EXPECT_NEAR(bay->position().y, 6.f, 1e-3f) << "the bay is one storey up";
                         place(car, lift->position() + Vec3(0.f, 0.4f, 0.f), lift->rotation());
                         seconds(8.f);
                         EXPECT_GT(car.position().y, 5.5f);
                         // And drives off the lifted floor onto the deck.
                         drive(0.3f);
                         seconds(2.5f);
                         drive(0.f);
                         EXPECT_GT(car.position().y, 5.5f);
                         // Measured along world z, so the lifts are taken to open towards positive
                         // z. Together with the height check it shows that the car left the lift
                         // without dropping.
                         EXPECT_GT(car.position().z, lift->position().z + 4.f);
                       });
  EXPECT_GE(levels, 2);
}

TEST_F(LevelObjectsContent, WalkersSetOffAlongTheirRoutes) {
  const int levels =
      forEachLevelWith([](Object& level) { return level.getComponentInChildren<AIPatrol>() != nullptr; },
                       [this](Object& level, LevelPlayManager&, Object& car) {
                         auto& walker = *level.getComponentInChildren<AIPatrol>();
                         ASSERT_FALSE(walker.Points.empty());
                         seconds(3.f);
                         // Straight-line distance from the first point of the route, so a walker
                         // still standing there after 3 s fails.
                         EXPECT_GT(glm::length(walker.object().position() - walker.Points[0]->position()), 1.f);
                         EXPECT_FLOAT_EQ(car.getComponent<VehicleDamage>()->PlayerHealth, 100.f);
                       });
  EXPECT_GE(levels, 3);
}

TEST_F(LevelObjectsContent, IntroCamerasPlayAtTheStartAndHandBackTheControls) {
  const int levels =
      forEachLevelWith([](Object& level) { return level.getComponentInChildren<playercamerascrips>() != nullptr; },
                       [this](Object& level, LevelPlayManager&, Object& car) {
                         auto& intro = *level.getComponentInChildren<playercamerascrips>();
                         // Compares addresses: the intro must refer to the very canvas and camera
                         // of the running scene, or it would switch objects the player does not
                         // use.
                         EXPECT_EQ(intro.driveCanvas.get(), find("DriveCanvas"));
                         EXPECT_EQ(intro.driveCamera.get(), find("DriveCamera"));
                         frames(10);
                         EXPECT_FALSE(find("DriveCanvas")->activeSelf());
                         EXPECT_TRUE(intro.cameras1->activeSelf());
                         seconds(15.5f);
                         EXPECT_TRUE(find("DriveCanvas")->activeSelf());
                         EXPECT_FALSE(intro.cameras1->activeSelf());
                         EXPECT_FLOAT_EQ(car.getComponent<VehicleDamage>()->PlayerHealth, 100.f);
                       });
  EXPECT_GE(levels, 3);
}

// Each mode-3 course hangs a chain of hoops on its way, one shown at a time.
TEST_F(LevelObjectsContent, ChainLinksShowOneAfterAnother) {
  for (int level = 0; level < 20; ++level) {
    SCOPED_TRACE("course " + std::to_string(level));
    engine().settings().setInt("LevelIndex3", level);
    std::string error;
    // The body returns void, so ASSERT can stop the whole test here, before the manager is
    // dereferenced.
    ASSERT_TRUE(game_.app().start("GamePlay_Torvane", error)) << error;
    frames(1);
    Game_Manager& gm = *Game_Manager::_Instance;
    gm.startGame();
    frames(2);
    Object& course = *gm.Levels[level];
    std::vector<Object*> links;
    // Collects Link0, Link1 and so on until a number is missing, so the numbering must have no
    // gaps. Hidden links are found as well, which the next checks depend on.
    for (int i = 0; Object* link = course.findChild("Link" + std::to_string(i)); ++i) links.push_back(link);
    ASSERT_GE(links.size(), 3u);
    for (size_t i = 0; i < links.size(); ++i) EXPECT_EQ(links[i]->activeSelf(), i == 0) << i;
    for (size_t i = 0; i < links.size(); ++i) {
      const Vec3 at = links[i]->position();
      place(*gm.Truck_g, at + Vec3(0.f, 0.3f, 0.f), links[i]->rotation());
      frames(3);
      // Looked up by name again because the passed hoop is expected to be gone; the pointer kept
      // in links must not be used after these frames.
      EXPECT_EQ(course.findChild("Link" + std::to_string(i)), nullptr) << "a passed hoop goes";
      if (i + 1 < links.size()) {
        EXPECT_TRUE(links[i + 1]->activeSelf()) << i + 1;
      }
    }
  }
}

}  // namespace
}  // namespace bl::test
