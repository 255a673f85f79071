// The committed gameplay scenes as a player meets them: the pause and
// failure panels' shared heading, the chase camera on the chosen car, the
// car a stored number that is no car stands for, and what the mode-3 HUD
// and start screen bind.
#include <gtest/gtest.h>

#include <string>

#include "frontend/LevelSelection.h"
#include "frontend/VehicleShowroom.h"
#include "frontend/levelSelection2.h"
#include "gameplay/GameManager.h"
#include "gameplay/GameManger2.h"
#include "gameplay/Game_Manager.h"
#include "kit/ShippedGame.h"
#include "platform/Engine.h"
#include "platform/Reflect.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/VehicleController.h"

namespace bl::test {
namespace {

constexpr float kStep = 1.f / 60.f;

class PlayedScenes : public ::testing::Test {
 protected:
  Engine& engine() { return game_.engine(); }
  void frames(int n) { game_.frames(n, kStep); }
  Object& find(const std::string& path) {
    Object* o = game_.find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  void start(const std::string& scene) {
    std::string error;
    ASSERT_TRUE(game_.app().start(scene, error)) << error;
    frames(1);
  }
  // Presses the button at `path` as a touch would, and lets the frame run.
  void press(const std::string& path) {
    auto* button = find(path).getComponent<Button>();
    ASSERT_NE(button, nullptr) << path;
    UiSystem& ui = engine().system<UiSystem>();
    ui.layout();
    ASSERT_TRUE(ui.press(*button)) << path;
    frames(3);
  }
  // Whether the label at `path` is on screen over everything drawn before
  // it, and what it reads.
  std::string headingShown(const std::string& path) {
    Object& heading = find(path);
    if (!heading.activeInHierarchy()) return "";
    return heading.getComponent<Text>()->shown();
  }

  ShippedGame game_{"played-scenes"};
};

TEST_F(PlayedScenes, PauseAndFailurePanelsShowTheManagersHeading) {
  struct Mode {
    const char* scene;
    LevelPlayManager* (*manager)();
  } modes[] = {
      {"GamePlay", [] { return static_cast<LevelPlayManager*>(GameManager::Instance.get()); }},
      {"GamePlay2", [] { return static_cast<LevelPlayManager*>(GameManger2::Instance2.get()); }},
  };
  for (const Mode& mode : modes) {
    SCOPED_TRACE(mode.scene);
    start(mode.scene);
    LevelPlayManager& m = *mode.manager();
    EXPECT_EQ(headingShown("Canvas/AdPanelText"), "");
    press("Canvas/ObjectivePanel/Box/OkButton");
    press("Canvas/HUD/PauseButton");
    ASSERT_TRUE(m.LevelPausedBg->activeSelf());
    EXPECT_EQ(m.AdPanelText.get(), find("Canvas/AdPanelText").getComponent<Text>());
    EXPECT_EQ(headingShown("Canvas/AdPanelText"), "LEVEL PAUSED");
    press("Canvas/PausePanel/Resume");
    EXPECT_FALSE(m.LevelPausedBg->activeSelf());
    EXPECT_EQ(headingShown("Canvas/AdPanelText"), "") << "the heading goes with the panel";

    m.fail();
    frames(3);
    ASSERT_TRUE(m.LevelFailedBg->activeSelf());
    EXPECT_EQ(headingShown("Canvas/AdPanelText"), "LEVEL FAILED");
    // Drawn after the failure panel, so over it.
    UiSystem& ui = engine().system<UiSystem>();
    ui.layout();
    int panelAt = -1, headingAt = -1;
    for (size_t i = 0; i < ui.elements().size(); ++i) {
      if (ui.elements()[i].object == m.LevelFailedBg.get()) panelAt = static_cast<int>(i);
      if (ui.elements()[i].object == &find("Canvas/AdPanelText")) headingAt = static_cast<int>(i);
    }
    EXPECT_GT(headingAt, panelAt);
    EXPECT_GE(panelAt, 0);
    press("Canvas/FailPanel/Revive");
    EXPECT_EQ(headingShown("Canvas/AdPanelText"), "");
  }
}

// Both parking modes: the chase camera follows the car chosen in the
// showroom. Mode 2 hands it the car; mode 1 leaves it to follow the car the
// player drives, and its manager has no camera field.
TEST_F(PlayedScenes, TheChaseCameraFollowsTheChosenCar) {
  for (const char* scene : {"GamePlay", "GamePlay2"}) {
    SCOPED_TRACE(scene);
    engine().settings().setInt("CarIndex", 3);
    start(scene);
    press("Canvas/ObjectivePanel/Box/OkButton");
    frames(30);
    auto* chase = find("DriveCamera").getComponent<ChaseCamera>();
    auto* car = find("Cars/Car3").getComponent<VehicleController>();
    ASSERT_NE(chase, nullptr);
    EXPECT_EQ(chase->playerVehicle(), car);
    EXPECT_LT(glm::length(find("DriveCamera").position() - find("Cars/Car3").position()), 15.f);
    const bool modeOne = std::string(scene) == "GamePlay";
    EXPECT_EQ(chase->givenVehicle(), modeOne ? nullptr : car);
    const ClassInfo* info = Registry::global().find(modeOne ? "GameManager" : "GameManger2");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->findField("driveCamera") != nullptr, !modeOne);
  }
}

// A stored "CarIndex" that is none of the cars: each mode's showroom shows
// the free car 0 and its gameplay scene plays that same car.
TEST_F(PlayedScenes, AStoredCarThatIsNoCarIsTheFreeCarInTheShowroomAndOnTheRoad) {
  struct Mode {
    const char *showroom, *gameplay, *cars;
  } modes[] = {{"VehicleSelection", "GamePlay", "Cars"},
               {"VechicalSelectoin2", "GamePlay2", "Cars"},
               {"VechicalSelectoin_new", "GamePlay_Torvane", "Vehicles"}};
  for (const Mode& mode : modes) {
    for (int stored : {7, -1, 1000}) {
      SCOPED_TRACE(std::string(mode.showroom) + " with CarIndex " + std::to_string(stored));
      engine().settings().setInt("CarIndex", stored);
      start(mode.showroom);
      const VehicleShowroom* room = engine().activeScene()->findComponent<VehicleShowroom>();
      ASSERT_NE(room, nullptr);
      EXPECT_EQ(room->shownVehicle(), 0);
      EXPECT_TRUE(room->Vehicles[0]->activeSelf());
      start(mode.gameplay);
      for (int car = 0; car < 6; ++car)
        EXPECT_EQ(find(std::string(mode.cars) + "/Car" + std::to_string(car)).activeSelf(), car == 0) << car;
      EXPECT_EQ(engine().settings().getInt("CarIndex", 0), stored) << "the stored number is left as it is";
    }
  }
}

// The mode-3 HUD's speed switch: CRAWL gives the car the higher drag,
// CRUISE its own again, whichever car was chosen.
TEST_F(PlayedScenes, ModeThreeSpeedSwitchSetsTheCarsDrag) {
  for (int car : {0, 4}) {
    SCOPED_TRACE("car " + std::to_string(car));
    engine().settings().setInt("CarIndex", car);
    start("GamePlay_Torvane");
    press("Canvas/StartPanel/StartEngine");
    Rigidbody& body = *Game_Manager::_Instance->Truck_g->getComponent<Rigidbody>();
    EXPECT_EQ(Game_Manager::_Instance->Truck_g.get(), &find("Vehicles/Car" + std::to_string(car)));
    EXPECT_FLOAT_EQ(body.drag, 0.05f);
    press("Canvas/HUD/Crawl");
    EXPECT_FLOAT_EQ(body.drag, 0.5f);
    press("Canvas/HUD/Cruise");
    EXPECT_FLOAT_EQ(body.drag, 0.05f);
  }
}

// The mode-3 start screen looks down the course from behind the start: the
// view stays put until the screen is tapped, then jumps to where a steady
// glide from the scene's start has got to, and ends on its far marker; it
// goes with the start panel.
TEST_F(PlayedScenes, ModeThreeStartScreenViewGlidesDownTheCourseOnTaps) {
  start("GamePlay_Torvane");
  Object& view = find("Canvas/StartPanel/CourseCamera");
  const Vec3 from = find("CourseView/From").position(), to = find("CourseView/To").position();
  const float length = glm::length(to - from);
  ASSERT_GT(length, 10.f);
  EXPECT_EQ(engine().system<RenderModel>().shownCamera(), view.getComponent<Camera>());
  const double started = engine().time().time() - kStep;  // the scene started a frame ago
  auto tap = [&] {
    engine().input().setPointer(Vec2(640.f, 200.f), true);
    frames(1);
    engine().input().setPointer(Vec2(640.f, 200.f), false);
  };
  frames(120);
  EXPECT_EQ(view.position(), from) << "no tap, no move";
  tap();
  const float speed = 6.f;  // metres per second of game time
  const float expected = static_cast<float>(engine().time().time() - started) * speed / length;
  ASSERT_LT(expected, 1.f);
  EXPECT_NEAR(glm::length(view.position() - from) / length, expected, 0.01f);
  EXPECT_NEAR(glm::length(view.position() - from) + glm::length(to - view.position()), length, 0.01f)
      << "on the line between the markers";
  frames(static_cast<int>(length / speed / kStep));
  tap();
  EXPECT_NEAR(glm::length(view.position() - to), 0.f, 0.01f);
  press("Canvas/StartPanel/StartEngine");
  EXPECT_FALSE(view.activeInHierarchy());
  EXPECT_EQ(engine().system<RenderModel>().shownCamera(), find("DriveCamera").getComponent<Camera>());
}

}  // namespace
}  // namespace bl::test
