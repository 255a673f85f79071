// The driving aids in the real gameplay scenes: the HUD's view button and
// key C step the camera view and name it, the pause panel's switch turns
// the parking sensors off and on, and backing a car toward the lot's fence
// lights its reverse lights, shows the sensors' strip counting down and
// beeps faster until the steady tone.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "E2eKit.h"
#include "platform/CountingAudio.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/ParkingSensors.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleKit.h"
#include "platform/vehicle/VehicleLights.h"

namespace bl::e2e {
namespace {

bool answerHas(const std::string& answer, const std::string& part) { return answer.find(part) != std::string::npos; }

struct SceneCase {
  const char* scene;
  std::vector<const char*> start;  // buttons that start the drive
  const char* pause;               // the HUD's pause button (name or operation)
};

void PrintTo(const SceneCase& c, std::ostream* os) { *os << c.scene; }

class DrivingAidsInScene : public ::testing::TestWithParam<SceneCase> {};

TEST_P(DrivingAidsInScene, ViewButtonAndSensorSwitchWork) {
  const SceneCase& c = GetParam();
  test::TempFolder data(std::string("aids-") + c.scene);
  Game g(data.path(), c.scene);
  VehicleKit& kit = g.engine().system<VehicleKit>();
  g.run("frames 5");
  for (const char* button : c.start) {
    g.run(std::string("press ") + button);
    g.run("frames 5");
  }
  EXPECT_TRUE(answerHas(g.run("state Canvas/HUD/ViewButton/Name"), "text=\"CHASE\""));
  struct Step {
    bool key;  // C (else the on-screen button)
    CameraView view;
    const char* name;
  } steps[] = {
      {false, CameraView::High, "HIGH"}, {true, CameraView::TopDown, "TOP"}, {false, CameraView::Chase, "CHASE"}};
  for (const Step& s : steps) {
    if (s.key) {
      g.engine().input().pressView();
      g.engine().runFrame(1.f / Game::kFps);
    } else {
      g.run("press cycleView");
    }
    g.run("frames 2");
    EXPECT_EQ(kit.cameraView(), s.view) << s.name;
    EXPECT_TRUE(answerHas(g.run("state Canvas/HUD/ViewButton/Name"), std::string("text=\"") + s.name + "\"")) << s.name;
  }
  g.run(std::string("press ") + c.pause);
  g.run("frames 5");
  ASSERT_TRUE(g.shown("Canvas/PausePanel"));
  EXPECT_TRUE(answerHas(g.run("state Canvas/PausePanel/Sensors/Label"), "text=\"SENSORS: ON\""));
  g.run("press toggle");
  g.run("frames 1");
  EXPECT_FALSE(kit.parkingSensors());
  EXPECT_TRUE(answerHas(g.run("state Canvas/PausePanel/Sensors/Label"), "text=\"SENSORS: OFF\""));
  g.run("press toggle");
  g.run("frames 1");
  EXPECT_TRUE(kit.parkingSensors());
  EXPECT_TRUE(answerHas(g.run("state Canvas/PausePanel/Sensors/Label"), "text=\"SENSORS: ON\""));
}

INSTANTIATE_TEST_SUITE_P(Scenes, DrivingAidsInScene,
                         ::testing::Values(SceneCase{"GamePlay", {"OkObj"}, "Pause"},
                                           SceneCase{"GamePlay2", {"OkObj"}, "Pause"},
                                           SceneCase{"GamePlay_Torvane", {"startGame"}, "Paused"},
                                           SceneCase{"TruckMission", {"Skip", "offbutton"}, "Pause"}),
                         [](const auto& info) { return std::string(info.param.scene); });

// The shipped truck mission's truck: backing up lights its reverse lamps
// and sounds its beeper, driving on ends both, and the brake lights follow
// the brake.
TEST(DrivingAids, TheMissionsTruckBeepsAndLightsUpBackingAndOnlyThen) {
  test::TempFolder data("aids-truck");
  Game g(data.path(), "TruckMission");
  g.run("frames 5");
  for (const char* button : {"Skip", "offbutton"}) {
    g.run(std::string("press ") + button);
    g.run("frames 5");
  }
  g.run("frames 30");
  VehicleController* truck = g.engine().system<VehicleKit>().activePlayerVehicle();
  ASSERT_NE(truck, nullptr);
  Object& body = truck->object();
  auto* lights = body.getComponent<VehicleLights>();
  Object* beeperObject = g.engine().activeScene()->find(body.path() + "/Noises/ReverseBeeper");
  ASSERT_TRUE(lights && beeperObject) << body.path();
  const AudioSource* beeper = beeperObject->getComponent<AudioSource>();
  ASSERT_NE(beeper, nullptr);
  EXPECT_FALSE(lights->reverseLit());
  EXPECT_FALSE(beeper->isPlaying());
  // Drives as `pedals` says until the truck's speed passes `kmh` (its sign
  // says which way), ten seconds at most.
  auto driveUntil = [&](const char* pedals, float kmh) {
    g.run(std::string("drive ") + pedals);
    for (int frame = 0; frame < 600; ++frame) {
      g.run("frames 1");
      if (kmh < 0.f ? truck->speedKmh() < kmh : truck->speedKmh() > kmh) return true;
    }
    return false;
  };
  // The brake held at a stop selects reverse; the same pedal backs.
  ASSERT_TRUE(driveUntil("0 0.3 0 0", -2.f)) << "the truck backs";
  EXPECT_TRUE(lights->reverseLit());
  EXPECT_TRUE(beeper->isPlaying());
  ASSERT_TRUE(driveUntil("1 0 0 0", 2.f)) << "the truck drives on";
  g.run("frames 5");
  EXPECT_FALSE(lights->reverseLit());
  EXPECT_FALSE(beeper->isPlaying());
  EXPECT_FALSE(lights->brakeLit());
  g.run("drive 0 1 0 0");
  g.run("frames 5");
  EXPECT_TRUE(lights->brakeLit());
}

TEST(DrivingAids, BackingTowardTheFenceLightsUpBeepsAndShowsTheDistance) {
  test::TempFolder data("aids-reverse");
  Game g(data.path(), "GamePlay");
  test::CountingAudio heard;
  AudioSystem& audio = g.engine().system<AudioSystem>();
  audio.setOutput(&heard);
  g.run("frames 5");
  g.run("press OkObj");
  // Level 0's car, its back about 4 m from the inside of the south fence
  // (z = -57.5), facing away from it.
  g.run("move Cars/Car0 10 0.3 -51.5 0");
  g.run("frames 30");
  Scene& scene = *g.engine().activeScene();
  auto* car = scene.find("Cars/Car0")->getComponent<VehicleController>();
  auto* lights = scene.find("Cars/Car0")->getComponent<VehicleLights>();
  auto* sensors = scene.findComponent<ParkingSensors>();
  const AudioSource* beep = scene.find("ParkingSensors/Beep")->getComponent<AudioSource>();
  const AudioSource* tone = scene.find("ParkingSensors/Tone")->getComponent<AudioSource>();
  ASSERT_TRUE(car && lights && sensors && beep && tone);
  EXPECT_FALSE(g.shown("Canvas/HUD/Sensors"));

  // Creep back: the brake held at a stop selects reverse, then the same
  // pedal backs the car.
  g.run("drive 0 0.12 0 0");
  std::vector<float> seen;  // the strip's distance while backing
  int beepsFar = -1, beepsNear = -1;
  bool steady = false;
  for (int frame = 0; frame < 3000 && !steady; ++frame) {
    g.run("frames 1");
    // Slowly, at 1.5 to 3 km/h, as a player backing into a bay.
    if (car->speedKmh() < -3.f) g.run("drive 0 0 0 0");
    else if (car->speedKmh() > -1.5f) g.run("drive 0 0.12 0 0");
    if (frame == 60) {
      EXPECT_TRUE(lights->reverseLit());
    }
    if (sensors->nearest() < 1.9f && beepsFar < 0) beepsFar = heard.starts[beep];
    if (sensors->nearest() < 0.9f && beepsNear < 0) beepsNear = heard.starts[beep] - beepsFar;
    if (sensors->nearest() < sensors->range) seen.push_back(sensors->nearest());
    steady = tone->isPlaying();
  }
  ASSERT_TRUE(steady) << "the steady tone sounds close to the fence";
  EXPECT_LT(sensors->nearest(), sensors->steadyBelow + 0.05f);
  EXPECT_TRUE(g.shown("Canvas/HUD/Sensors"));
  EXPECT_TRUE(answerHas(g.run("state Canvas/HUD/Sensors/Distance"), "text=\"REAR 0."));
  ASSERT_GT(seen.size(), 20u);
  EXPECT_GT(seen.front(), 1.9f);  // seen from the edge of the range
  // The beeps came: from 1.9 m to 0.9 m some, and faster after it.
  EXPECT_GE(beepsNear, 2);
  EXPECT_GT(heard.starts[beep], beepsFar + beepsNear);
  // Stopped with the foot brake (the throttle pedal, backing): brake lights.
  g.run("drive 1 0 0 0");
  g.run("frames 2");
  EXPECT_TRUE(lights->brakeLit());
  audio.setOutput(nullptr);
}

}  // namespace
}  // namespace bl::e2e
