// The gameplay chase camera: its three views, the choice kept in the kit's
// settings, the reverse swing, and above all that the eye never goes into
// the car, a wall or anything solid and always sees the car, over a table
// of obstacles behind, beside and above the car, with the real camera on
// the real physics.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "kit/TempFolder.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "platform/SolidProbe.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleKit.h"

namespace bl {
namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr float kAspect = 16.f / 9.f;
// A hatchback's box: 3.7 m long, its centre 0.9 m above its origin.
const Vec3 kCarSize{1.7f, 1.1f, 3.7f};
const Vec3 kCarCentre{0.f, 0.9f, 0.f};

Object& addBox(Scene& s, const char* name, Vec3 at, Vec3 size) {
  Object& o = s.addRoot(name);
  o.setLocalPosition(at);
  o.addComponent<BoxCollider>()->size = size;
  return o;
}

void addGround(Scene& s) { addBox(s, "Ground", {0, -0.5f, 0}, {200, 1, 200}); }

Object& addCar(Scene& s, const char* name, Vec3 at) {
  Object& c = s.addRoot(name);
  c.setTag("Player");
  c.setLocalPosition(at);
  c.addComponent<Rigidbody>()->mass = 1050.f;
  auto* box = c.addComponent<BoxCollider>();
  box->size = kCarSize;
  box->center = kCarCentre;
  auto* v = c.addComponent<VehicleController>();
  v->wheelPositions = {{-0.75f, 0.45f, 1.1f}, {0.75f, 0.45f, 1.1f}, {-0.75f, 0.45f, -1.1f}, {0.75f, 0.45f, -1.1f}};
  return c;
}

// A parked car: a solid box standing on the ground.
void addParked(Scene& s, const char* name, float x, float z) { addBox(s, name, {x, 0.75f, z}, {1.8f, 1.5f, 4.4f}); }

void addCeiling(Scene& s) { addBox(s, "Deck", {0, 2.8f, 0}, {40, 0.4f, 40}); }

struct Obstacle {
  const char* name;
  std::function<void(Scene&)> build;  // the car stands at the origin facing +Z
};

const std::vector<Obstacle>& obstacles() {
  static const std::vector<Obstacle> table = {
      {"open lot", [](Scene&) {}},
      {"wall behind",
       [](Scene& s) {
         addBox(s, "Wall", {0, 1.5f, -3.4f}, {12, 3, 0.3f});
       }},
      {"tall wall close behind",
       [](Scene& s) {
         addBox(s, "Wall", {0, 6, -2.6f}, {12, 12, 0.3f});
       }},
      {"post behind",
       [](Scene& s) {
         Object& post = s.addRoot("Post");
         post.setLocalPosition({0, 1.5f, -4.5f});
         auto* c = post.addComponent<CylinderCollider>();
         c->radius = 0.12f;
         c->height = 3.f;
       }},
      {"parked car behind", [](Scene& s) { addParked(s, "Parked", 0, -4.6f); }},
      {"parked cars beside",
       [](Scene& s) {
         addParked(s, "ParkedL", -2.3f, 0);
         addParked(s, "ParkedR", 2.3f, 0);
       }},
      {"bay between cars against a wall",
       [](Scene& s) {
         addParked(s, "ParkedL", -2.3f, -0.5f);
         addParked(s, "ParkedR", 2.3f, -0.5f);
         addBox(s, "Wall", {0, 1.5f, -3.2f}, {12, 3, 0.3f});
       }},
      {"wall beside",
       [](Scene& s) {
         addBox(s, "Wall", {1.4f, 1.5f, 0}, {0.3f, 3, 14});
       }},
      {"low deck ceiling", [](Scene& s) { addCeiling(s); }},
      {"low deck ceiling and a wall behind",
       [](Scene& s) {
         addCeiling(s);
         addBox(s, "Wall", {0, 1.3f, -3.2f}, {40, 2.6f, 0.3f});
       }},
      {"height barrier above and behind",
       [](Scene& s) {
         addBox(s, "Beam", {0, 2.3f, -3.f}, {8, 0.3f, 0.3f});
       }},
  };
  return table;
}

struct Motion {
  const char* name;
  DrivingInput input;
};

const Motion kMotions[] = {
    {"standing", {}},
    {"reversing", {.throttle = 0.f, .brake = 0.6f, .steer = 0.f, .handbrake = 0.f}},
    {"reversing on full lock", {.throttle = 0.f, .brake = 0.6f, .steer = 1.f, .handbrake = 0.f}},
    {"driving off", {.throttle = 0.5f, .brake = 0.f, .steer = -0.5f, .handbrake = 0.f}},
};

class ChaseCameraTest : public ::testing::Test {
 protected:
  void SetUp() override { engine.setSceneSource(&scenes); }
  void load(std::function<void(Scene&)> build) {
    scenes.add("C" + std::to_string(++loads), std::move(build));
    ASSERT_TRUE(engine.loadSceneNow("C" + std::to_string(loads)));
  }
  // A scene with the ground, the car at the origin and the chase camera on it.
  void loadWith(const std::function<void(Scene&)>& extra) {
    load([&](Scene& s) {
      addGround(s);
      addCar(s, "Car", {0, 0.05f, 0});
      Object& cam = s.addRoot("Camera");
      cam.addComponent<Camera>();
      cam.addComponent<ChaseCamera>();
      extra(s);
    });
    camera()->setPlayerVehicle(find("Car").getComponent<VehicleController>());
  }
  Object& find(const char* path) { return *engine.activeScene()->find(path); }
  ChaseCamera* camera() { return find("Camera").getComponent<ChaseCamera>(); }
  Vec3 eye() { return find("Camera").position(); }
  Vec3 carCentre() { return find("Car").position() + find("Car").rotation() * kCarCentre; }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.runFrame(kFrame);
  }
  VehicleKit& kit() { return engine.system<VehicleKit>(); }

  CodeSceneSource scenes;
  Engine engine;
  int loads = 0;
};

TEST_F(ChaseCameraTest, TheEyeStaysOutOfEveryColliderAndTheCarStaysInView) {
  const float halfLength = kCarSize.z * 0.5f;
  for (CameraView view : {CameraView::Chase, CameraView::High, CameraView::TopDown}) {
    kit().setCameraView(view);
    for (const Obstacle& obstacle : obstacles()) {
      for (const Motion& motion : kMotions) {
        SCOPED_TRACE(std::string(VehicleKit::viewName(view)) + " view, " + obstacle.name + ", " + motion.name);
        loadWith(obstacle.build);
        engine.input().setDriving(motion.input);
        const Camera& lens = *find("Camera").getComponent<Camera>();
        int faults = 0;
        for (int frame = 0; frame < 240 && faults < 3; ++frame) {
          frames(1);
          const Vec3 at = eye(), centre = carCentre();
          // The near plane (0.1 m) never reaches into anything either.
          const test::SolidSet solids(*engine.activeScene());
          const std::string inside = solids.at(at, lens.nearPlane);
          if (!inside.empty()) {
            ++faults;
            ADD_FAILURE() << "frame " << frame << ": the eye " << at.x << "," << at.y << "," << at.z << " is inside "
                          << inside;
          }
          if (!test::onScreen(lens, kAspect, centre)) {
            ++faults;
            ADD_FAILURE() << "frame " << frame << ": the car's centre is off the screen";
          }
          if (std::string hides = solids.between(at, centre, &find("Car")); !hides.empty()) {
            ++faults;
            ADD_FAILURE() << "frame " << frame << ": " << hides << " hides the car";
          }
          if (glm::length(at - centre) < halfLength + 0.3f) {
            ++faults;
            ADD_FAILURE() << "frame " << frame << ": the eye is " << glm::length(at - centre)
                          << " m from the car's centre";
          }
        }
      }
    }
  }
}

// Given no car, the camera follows the one the player drives, and jumps to
// another when the player's car changes; a car given to it comes first.
TEST_F(ChaseCameraTest, WithNoCarGivenItFollowsThePlayersCar) {
  load([](Scene& s) {
    addGround(s);
    addCar(s, "Near", {0, 0.05f, 0});
    addCar(s, "Far", {60, 0.05f, 40});
    Object& cam = s.addRoot("Camera");
    cam.addComponent<Camera>();
    cam.addComponent<ChaseCamera>();
  });
  auto* near = find("Near").getComponent<VehicleController>();
  auto* far = find("Far").getComponent<VehicleController>();
  auto distanceTo = [&](const char* car) { return glm::length(eye() - find(car).position()); };
  kit().setActivePlayerVehicle(near);
  frames(30);
  EXPECT_EQ(camera()->givenVehicle(), nullptr);
  EXPECT_EQ(camera()->playerVehicle(), near);
  EXPECT_LT(distanceTo("Near"), 12.f);
  kit().setActivePlayerVehicle(far);
  frames(1);
  EXPECT_EQ(camera()->playerVehicle(), far);
  EXPECT_LT(distanceTo("Far"), 12.f) << "the camera jumps to the new car";
  camera()->setPlayerVehicle(near);
  frames(1);
  EXPECT_EQ(camera()->playerVehicle(), near);
  EXPECT_LT(distanceTo("Near"), 12.f);
}

TEST_F(ChaseCameraTest, EachViewLooksAtTheCarItsOwnWay) {
  loadWith([](Scene&) {});
  ChaseCamera& cam = *camera();
  const Camera& lens = *find("Camera").getComponent<Camera>();
  struct Case {
    CameraView view;
    float minPitch, maxPitch;  // degrees below the horizontal the camera looks
    float minHeight;           // of the eye above the ground
  };
  for (const Case& c : {Case{CameraView::Chase, 10.f, 30.f, 3.f}, Case{CameraView::High, 45.f, 55.f, 9.f},
                        Case{CameraView::TopDown, 89.f, 90.f, 15.f}}) {
    SCOPED_TRACE(VehicleKit::viewName(c.view));
    kit().setCameraView(c.view);
    frames(90);  // past the blend from the last view
    const Vec3 look = find("Camera").forward();
    const float pitch = -std::asin(std::clamp(look.y, -1.f, 1.f)) * 180.f / 3.14159265f;
    EXPECT_GE(pitch, c.minPitch);
    EXPECT_LE(pitch, c.maxPitch);
    EXPECT_GE(eye().y, c.minHeight);
    EXPECT_LT(eye().z, 0.1f);  // behind the car or above it, never ahead
    EXPECT_TRUE(test::onScreen(lens, kAspect, carCentre()));
  }
  // The chase view sees the ground ahead of the car, where the bay is:
  // a point 8 m ahead shows above the car on the screen.
  kit().setCameraView(CameraView::Chase);
  frames(90);
  EXPECT_TRUE(test::onScreen(lens, kAspect, Vec3(0, 0, 8)));
  EXPECT_TRUE(test::onScreen(lens, kAspect, Vec3(0, 0, 14)));
  EXPECT_GT(cam.distance, 6.f);
  EXPECT_GT(cam.height, 2.2f);

  // Top-down: the car's nose points up the screen, or north does.
  find("Car").setRotation(quatFromEulerDegrees({0, 90, 0}));  // nose along +X
  kit().setCameraView(CameraView::TopDown);
  frames(240);
  EXPECT_NEAR(glm::dot(find("Camera").up(), kRight), 1.f, 0.05f);
  kit().setFlag(VehicleKit::kTopDownNorthUpKey, true);
  frames(60);
  EXPECT_NEAR(glm::dot(find("Camera").up(), kForward), 1.f, 0.01f);
}

TEST_F(ChaseCameraTest, TheViewCyclesByKeyAndIsKeptInTheKitsFile) {
  loadWith([](Scene&) {});
  EXPECT_EQ(kit().cameraView(), CameraView::Chase);
  for (CameraView next : {CameraView::High, CameraView::TopDown, CameraView::Chase, CameraView::High}) {
    engine.input().pressView();
    frames(1);
    EXPECT_EQ(kit().cameraView(), next);
    EXPECT_FALSE(kit().settings().dirty());  // stored at once
    frames(1);
    EXPECT_EQ(kit().cameraView(), next);  // one press, one step
  }
  EXPECT_FALSE(engine.settings().hasKey(VehicleKit::kViewKey));  // not a game key
}

TEST(ChaseCameraSettings, TheViewSurvivesARestartAndABadValueReadsAsChase) {
  test::TempFolder folder("view");
  const std::string dir = folder.path();
  {
    SettingsStore game(dir + "/settings.json");
    Engine engine(Engine::Services{.settings = &game});
    engine.system<VehicleKit>().setCameraView(CameraView::TopDown);
  }
  {
    SettingsStore game(dir + "/settings.json");
    Engine engine(Engine::Services{.settings = &game});
    EXPECT_EQ(engine.system<VehicleKit>().cameraView(), CameraView::TopDown);
    engine.system<VehicleKit>().settings().setInt(VehicleKit::kViewKey, 9);
    EXPECT_EQ(engine.system<VehicleKit>().cameraView(), CameraView::Chase);
  }
}

TEST_F(ChaseCameraTest, ReversingSwingsTheChaseViewToLookBackUnlessSwitchedOff) {
  for (bool swing : {true, false}) {
    SCOPED_TRACE(swing ? "swing on" : "swing off");
    kit().setFlag(VehicleKit::kReverseSwingKey, swing);
    loadWith([](Scene&) {});
    frames(30);
    EXPECT_LT(eye().z, -3.f);  // behind the car
    engine.input().setDriving({.throttle = 0.f, .brake = 0.6f, .steer = 0.f, .handbrake = 0.f});
    frames(150);
    const Vec3 car = find("Car").position();
    ASSERT_LT(find("Car").getComponent<VehicleController>()->speedKmh(), -3.f);
    EXPECT_EQ(camera()->swungBack(), swing);
    if (swing) {
      EXPECT_GT(eye().z, car.z + 3.f);  // ahead of the car, looking back along its path
      EXPECT_LT(find("Camera").forward().z, -0.5f);
    } else {
      EXPECT_LT(eye().z, car.z - 3.f);
    }
    // Driving forward again turns it back behind the car.
    engine.input().setDriving({.throttle = 0.6f, .brake = 0.f, .steer = 0.f, .handbrake = 0.f});
    frames(240);
    EXPECT_FALSE(camera()->swungBack());
    EXPECT_LT(eye().z, find("Car").position().z - 3.f);
  }
}

}  // namespace
}  // namespace bl
