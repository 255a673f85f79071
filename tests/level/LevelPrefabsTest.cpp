// The level prefabs as the game loads them: placed in a small scene file,
// wired as published, and working with the physics and the clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cameras/playercamerascrips.h"
#include "content/SceneLoader.h"
#include "level/BarrierTrigger.h"
#include "level/ParkingSpotTrigger.h"
#include "platform/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"

namespace bl {
namespace {

// Turns short JSON object lists into running scenes and checks how the prefabs behave over
// simulated time. A test passes its list to load, which registers a builder under a fresh name and
// has the engine load it, then steps the clock with runFor and looks objects up by path. The
// engine keeps a pointer to the scene source, so the source is declared before it and outlives it.
// Several tests load many scenes into the same engine, and its log carries over from one to the
// next until it is cleared.
class LevelPrefabsTest : public ::testing::Test {
 protected:
  LevelPrefabsTest() : loader(ContentFiles(std::string(BAYLINE_SOURCE_DIR) + "/content")) {
    engine.setSceneSource(&scenes);
  }
  // Builds a scene from the given "objects" list with the game's loader and
  // starts it.
  void load(const std::string& objects) {
    // The counter goes up before the name is built, giving "Prefabs1", then "Prefabs2", and the
    // load below reads the same number. The text is captured by value, so the builder doesn't
    // depend on the caller's string.
    scenes.add("Prefabs" + std::to_string(++loads_), [this, objects](Scene& s) {
      std::vector<std::string> errs;
      ASSERT_TRUE(loader.buildText("{\"objects\": [" + objects + "]}", s, errs)) << (errs.empty() ? "" : errs[0]);
    });
    ASSERT_TRUE(engine.loadSceneNow("Prefabs" + std::to_string(loads_)));
  }
  // The number of frames is rounded to the nearest whole one, so a quotient that lands just under
  // an integer loses no frame: 9.5 s at 0.02 s gives 475 frames.
  void runFor(float seconds, float dt = 0.02f) {
    for (int i = 0, n = static_cast<int>(seconds / dt + 0.5f); i < n; ++i) engine.runFrame(dt);
  }
  Object& find(const std::string& path) {
    Object* o = engine.activeScene()->find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  // Walks the whole object tree, because the intro cameras sit inside a prefab and not at the
  // root. Cameras that are switched off add 0.
  int activeCameras() {
    int n = 0;
    std::function<void(Object&)> visit = [&](Object& o) {
      if (auto* c = o.getComponent<Camera>()) n += c->isActiveAndEnabled();
      for (auto& child : o.children()) visit(*child);
    };
    for (auto& root : engine.activeScene()->roots()) visit(*root);
    return n;
  }

  SceneLoader loader;
  CodeSceneSource scenes;
  Engine engine;
  int loads_ = 0;
};

// A car waiting anywhere in the gate's volume, with its door on either
// side, gets its ticket from the attendant before the time-out.
TEST_F(LevelPrefabsTest, BarrierAttendantReachesEveryDoor) {
  struct Case {
    float x, z;  // where the car waits, gate space
    float doorSide;
  } cases[] = {{0, -5.5f, -1}, {0, -5.5f, 1}, {-1.2f, -3, -1}, {1.2f, -3, 1}, {0, -2.5f, -1}, {0.8f, -6, 1}};
  for (auto& c : cases) {
    char car[512];
    std::snprintf(car, sizeof car,
                  R"({"name": "Car", "tag": "Player", "position": [%g, 0.8, %g],
                      "components": [{"type": "Rigidbody", "isKinematic": true},
                                     {"type": "BoxCollider", "size": [1.8, 1.2, 4]}],
                      "children": [{"name": "CarDoor", "position": [%g, -0.2, 0.3]}]})",
                  c.x, c.z, c.doorSide);
    load(R"({"prefab": "level/BarrierGate", "name": "Gate"},
            {"name": "Controls"}, )" +
         std::string(car));
    // The controls object lies outside the prefab, so it is wired by hand. This has to come before
    // the frames run, as the controls are expected to be hidden 0.1 s later.
    find("Gate").getComponent<BarrierTrigger>()->Controls = Ref<Object>(&find("Controls"));
    runFor(0.1f);
    ASSERT_FALSE(find("Gate").getComponent<BarrierTrigger>()->taketicket) << c.x << "," << c.z;
    EXPECT_FALSE(find("Controls").activeSelf());
    runFor(9.5f);  // well before the 10 s time-out the ticket is handed over
    bool arrived = false;
    // The log is the evidence of arrival: one line starting with this text is enough, wherever it
    // stands among the others.
    for (auto& line : engine.system().lines()) arrived = arrived || line.rfind("****distance is ", 0) == 0;
    EXPECT_TRUE(arrived) << "car at " << c.x << "," << c.z << " door side " << c.doorSide;
    // At 16.6 s in total the gate must have let the car go, with the controls shown again and the
    // body no longer kinematic.
    runFor(7.f);
    EXPECT_TRUE(find("Controls").activeSelf());
    EXPECT_FALSE(find("Car").getComponent<Rigidbody>()->isKinematic());
    // Without this, the next case could pass on the arrival line logged by this one.
    engine.system().clearLines();
  }
}

// Every drivable vehicle of the game, waiting in the gate's volume, gets its
// ticket before the time-out.
TEST_F(LevelPrefabsTest, BarrierAttendantReachesEveryVehicle) {
  std::vector<std::string> vehicles;
  // The folder is read at run time, so a new vehicle file is tested without a change here.
  // Directory order is unspecified, hence the sort, and an empty list must fail because the loop
  // would otherwise check nothing.
  for (auto& f : std::filesystem::directory_iterator(std::string(BAYLINE_SOURCE_DIR) + "/content/prefabs/vehicles"))
    if (f.path().extension() == ".json") vehicles.push_back(f.path().stem().string());
  std::sort(vehicles.begin(), vehicles.end());
  ASSERT_FALSE(vehicles.empty());
  for (auto& vehicle : vehicles) {
    // The road's box is 1 high and centred at -0.5, so its top lies at height 0, below the vehicle
    // placed at 0.6. The test above needs no road because its car is kinematic.
    load(R"({"name": "Road", "tag": "Ground", "position": [0, -0.5, 0],
             "components": [{"type": "BoxCollider", "size": [60, 1, 60]}]},
            {"prefab": "level/BarrierGate", "name": "Gate"},
            {"prefab": "vehicles/)" +
         vehicle + R"(", "name": "Car", "position": [0, 0.6, -4.5]})");
    runFor(0.2f);
    ASSERT_FALSE(find("Gate").getComponent<BarrierTrigger>()->taketicket) << vehicle;
    runFor(9.5f);
    bool arrived = false;
    for (auto& line : engine.system().lines()) arrived = arrived || line.rfind("****distance is ", 0) == 0;
    EXPECT_TRUE(arrived) << vehicle;
    engine.system().clearLines();
  }
}

TEST_F(LevelPrefabsTest, IntroCamerasPlayFromTheStartOfPlayAndSkipToTheChaseCamera) {
  load(R"({"name": "ChaseCamera", "components": [{"type": "Camera"}]},
          {"name": "Controls"},
          {"prefab": "level/IntroCameras", "name": "Intro", "overrides": [
            {"path": "Sequence", "type": "playercamerascrips", "field": "driveCamera", "value": "ChaseCamera"},
            {"path": "Sequence", "type": "playercamerascrips", "field": "driveCanvas", "value": "Controls"}]})");
  runFor(0.1f);
  EXPECT_FALSE(find("Controls").activeSelf());
  EXPECT_EQ(activeCameras(), 2);  // one intro shot above the chase camera
  runFor(3.f);
  EXPECT_EQ(activeCameras(), 2);
  runFor(3.f);
  ASSERT_TRUE(find("Intro/IntroUI/Skip").activeSelf());
  // No frame runs between the click and the checks after it, so the click itself has to hand over
  // to the chase camera and bring back the controls.
  find("Intro/IntroUI/Skip").getComponent<Button>()->click();
  EXPECT_EQ(activeCameras(), 1);
  EXPECT_TRUE(find("ChaseCamera").activeSelf());
  EXPECT_TRUE(find("Controls").activeSelf());
  // Plays on long after the skip to show that the rest of the intro doesn't switch one of its
  // cameras back on.
  runFor(12.f);
  EXPECT_EQ(activeCameras(), 1);
}

TEST_F(LevelPrefabsTest, ParkingSpotCompletesForACarLinedUpInIt) {
  // The bay is turned by 90 degrees and the car by 92, so they differ by only 2 degrees, although
  // the car is far from lined up with the world's axes. It stands 0.4 units from the centre, along
  // the bay's own forward direction.
  load(R"({"prefab": "level/ParkingSpot", "name": "Spot", "position": [10, 0, 5], "rotation": [0, 90, 0]},
          {"name": "Car", "tag": "Player", "position": [10.4, 0.6, 5], "rotation": [0, 92, 0],
           "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider", "size": [1.8, 1.2, 4]}]})");
  runFor(0.1f);
  auto* spot = find("Spot").getComponent<ParkingSpotTrigger>();
  EXPECT_TRUE(spot->Comp);
  EXPECT_TRUE(find("Spot/Indicator/Frame").activeSelf());
}

}  // namespace
}  // namespace bl
