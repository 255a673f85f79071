// The kit's car drives like a car: it accelerates through its gears, brakes
// to a stop and holds there, reverses, turns the way it is steered, can be
// reversed into a bay by a script, and two runs drive it bit for bit alike.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleKit.h"

namespace bl {
namespace {

// Counts the "Finish"/bay triggers the car enters.
class BayProbe : public Behaviour {
 public:
  int entered = 0;
  void onTriggerEnter(Collider& other) override {
    if (other.bodyObject().tag() == "Player") ++entered;
  }
};
BL_REGISTER_CLASS(BayProbe, [](auto&) {});

void flatLevel(Scene& s) {
  Object& g = s.addRoot("Ground");
  g.setTag("Ground");
  g.setLocalPosition({0, -0.5f, 0});
  g.addComponent<BoxCollider>()->size = {600, 1, 600};
}

Object& car(Scene& s, const char* name = "Car", Vec3 at = {0, 0.8f, 0}) {
  Object& c = s.addRoot(name);
  c.setTag("Player");
  c.setLocalPosition(at);
  auto* rb = c.addComponent<Rigidbody>();
  rb->mass = 1200.f;
  rb->drag = 0.02f;
  rb->angularDrag = 0.5f;
  auto* body = c.addComponent<BoxCollider>();
  body->size = {1.8f, 0.6f, 4.2f};
  body->center = {0, 0.15f, 0};
  c.addComponent<VehicleController>();
  return c;
}

// The car with four wheel models, children "Wheel0" to "Wheel3" that the
// controller poses.
Object& carWithWheels(Scene& s) {
  Object& c = car(s);
  auto* v = c.getComponent<VehicleController>();
  for (int i = 0; i < 4; ++i) v->wheelModels.emplace_back(&c.addChild("Wheel" + std::to_string(i)));
  return c;
}

class VehicleDriveTest : public ::testing::Test {
 protected:
  void SetUp() override { engine.setSceneSource(&scenes); }
  void load(std::function<void(Scene&)> build) {
    scenes.add("D", std::move(build));
    ASSERT_TRUE(engine.loadSceneNow("D"));
  }
  void drive(DrivingInput in, float seconds) {
    engine.input().setDriving(in);
    for (int i = 0, n = static_cast<int>(std::lround(seconds / 0.02f)); i < n; ++i) engine.runFrame(0.02f);
  }
  // Runs frames until `done` holds or `seconds` pass; returns the seconds used.
  float driveUntil(DrivingInput in, float seconds, const std::function<bool()>& done) {
    engine.input().setDriving(in);
    float t = 0.f;
    while (t < seconds && !done()) {
      engine.runFrame(0.02f);
      t += 0.02f;
    }
    return t;
  }
  Object& carObject() { return *engine.activeScene()->find("Car"); }
  VehicleController& vehicle() { return *carObject().getComponent<VehicleController>(); }
  float heading() {
    Vec3 f = carObject().forward();
    return std::atan2(f.x, f.z) * 180.f / 3.14159265f;  // + toward +X (right)
  }

  CodeSceneSource scenes;
  Engine engine;
};

TEST_F(VehicleDriveTest, SettlesOnItsFourWheels) {
  load([](Scene& s) {
    flatLevel(s);
    // A low trigger round the spawn point must not hide the ground from the wheels.
    Object& t = s.addRoot("Spawn");
    auto* box = t.addComponent<BoxCollider>();
    box->size = {10, 1, 10};
    box->isTrigger = true;
    carWithWheels(s);
  });
  drive({}, 2.f);
  EXPECT_EQ(vehicle().wheelsOnGround(), 4);
  // The wheel models stand on the ground under their hard points.
  for (int i = 0; i < 4; ++i) {
    Object& wheel = *carObject().findChild("Wheel" + std::to_string(i));
    const Vec3 hardPoint = carObject().position() + carObject().rotation() * vehicle().wheelPositions[i];
    EXPECT_NEAR(wheel.position().y, vehicle().wheelRadius, 0.03f) << i;
    EXPECT_NEAR(wheel.position().x, hardPoint.x, 0.01f) << i;
    EXPECT_NEAR(wheel.position().z, hardPoint.z, 0.01f) << i;
  }
  EXPECT_NEAR(vehicle().speedKmh(), 0.f, 0.2f);
  const Vec3 rest = carObject().position();
  drive({}, 2.f);
  EXPECT_NEAR(glm::length(carObject().position() - rest), 0.f, 0.01f);
  EXPECT_NEAR(heading(), 0.f, 0.5f);
}

// The wheel models roll as the car runs (about the axle: a wheel's up axis
// turns in the car's forward-up plane), and the front ones turn with the
// steering while the rear ones keep straight.
TEST_F(VehicleDriveTest, WheelModelsRollAndTheFrontOnesSteer) {
  load([](Scene& s) {
    flatLevel(s);
    carWithWheels(s);
  });
  drive({}, 1.f);
  // A wheel's axes in the car's frame.
  auto inCar = [&](int i, Vec3 axis) {
    const Object& wheel = *carObject().findChild("Wheel" + std::to_string(i));
    return glm::inverse(carObject().rotation()) * (wheel.rotation() * axis);
  };
  Vec3 before[4];
  for (int i = 0; i < 4; ++i) before[i] = inCar(i, Vec3(0.f, 1.f, 0.f));
  drive({.throttle = 0.5f}, 0.3f);
  for (int i = 0; i < 4; ++i) {
    const Vec3 up = inCar(i, Vec3(0.f, 1.f, 0.f));
    EXPECT_LT(glm::dot(up, before[i]), 0.999f) << "wheel " << i << " did not roll";
    EXPECT_NEAR(up.x, 0.f, 0.01f) << "wheel " << i << " rolls about its axle only";
  }
  drive({.throttle = 0.2f, .steer = 1.f}, 0.5f);
  for (int i = 0; i < 4; ++i) {
    const Vec3 axle = inCar(i, Vec3(1.f, 0.f, 0.f));
    if (i < 2) {
      EXPECT_LT(axle.z, -0.1f) << "front wheel " << i << " does not turn right with the steering";
    } else {
      EXPECT_NEAR(axle.z, 0.f, 0.01f) << "rear wheel " << i << " turns";
    }
  }
}

// Wheel rays meet the ground's true surface: at rest each wheel's centre is
// one radius above the top of whatever it stands on.
struct GroundCase {
  const char* what;
  std::function<void(Scene&)> ground;  // its top at y = 0 under the car
};

TEST_F(VehicleDriveTest, WheelsRestOneRadiusAboveTheGroundsTop) {
  const GroundCase grounds[] = {
      {"a box", flatLevel},
      {"a cylinder",
       [](Scene& s) {
         Object& g = s.addRoot("Ground");
         g.setLocalPosition({0, -1.f, 0});
         auto* c = g.addComponent<CylinderCollider>();
         c->radius = 30.f;
         c->height = 2.f;
       }},
      {"a turned box",
       [](Scene& s) {
         Object& g = s.addRoot("Ground");
         g.setLocalPosition({0, -0.5f, 0});
         g.setLocalEulerAngles({0, 33.f, 0});
         g.addComponent<BoxCollider>()->size = {60, 1, 60};
       }},
  };
  for (const GroundCase& k : grounds) {
    load([&](Scene& s) {
      k.ground(s);
      carWithWheels(s);
    });
    drive({}, 3.f);
    ASSERT_EQ(vehicle().wheelsOnGround(), 4) << k.what;
    for (int i = 0; i < 4; ++i)
      EXPECT_NEAR(carObject().findChild("Wheel" + std::to_string(i))->position().y, vehicle().wheelRadius, 1e-4f)
          << k.what << ", wheel " << i;
  }
}

TEST_F(VehicleDriveTest, AcceleratesThroughTheGearsAndBrakesToAStop) {
  load([](Scene& s) {
    flatLevel(s);
    car(s);
  });
  drive({}, 1.f);
  std::vector<int> gears;
  bool sawNeutral = false;
  engine.input().setDriving({.throttle = 1.f});
  for (int i = 0; i < 400; ++i) {  // 8 s
    engine.runFrame(0.02f);
    if (gears.empty() || gears.back() != vehicle().gear()) gears.push_back(vehicle().gear());
    sawNeutral = sawNeutral || vehicle().inNeutral();
  }
  const float top = vehicle().speedKmh();
  EXPECT_GT(top, 80.f);  // a lively car: 0-80 km/h inside 8 s
  EXPECT_LT(top, 161.f);
  ASSERT_GE(gears.size(), 3u);
  for (size_t i = 0; i < gears.size(); ++i) EXPECT_EQ(gears[i], static_cast<int>(i));  // 0, 1, 2, ... in order
  EXPECT_TRUE(sawNeutral);
  EXPECT_GT(carObject().position().z, 60.f);
  EXPECT_NEAR(carObject().position().x, 0.f, 1.f);  // straight on

  // Full brake: slowing at better than 6 m/s² (0.6 g) to a stop.
  const float z0 = carObject().position().z;
  const float v0 = top / 3.6f;
  float used = driveUntil({.brake = 1.f}, 10.f, [&] { return std::fabs(vehicle().speedKmh()) < 0.5f; });
  EXPECT_LT(used, v0 / 6.f);
  EXPECT_LT(carObject().position().z - z0, v0 * v0 / (2.f * 6.f));
  // Holding the brake a moment longer keeps it standing in first gear.
  drive({.brake = 1.f}, 0.1f);
  // Let go: the brakes hold it still.
  drive({}, 2.f);
  EXPECT_LT(std::fabs(vehicle().speedKmh()), 0.5f);
  EXPECT_EQ(vehicle().gear(), 0);
}

TEST_F(VehicleDriveTest, HoldingTheBrakeAtAStandstillReverses) {
  load([](Scene& s) {
    flatLevel(s);
    car(s);
  });
  drive({}, 1.f);
  drive({.brake = 1.f}, 0.1f);
  EXPECT_TRUE(vehicle().changingGear());
  drive({.brake = 1.f}, 4.f);
  EXPECT_EQ(vehicle().gear(), -1);
  EXPECT_LT(vehicle().speedKmh(), -15.f);
  EXPECT_GE(vehicle().speedKmh(), -32.f);  // reverse is capped near 30 km/h
  EXPECT_LT(carObject().position().z, -5.f);
  // The throttle now brakes; once standing it goes forward again.
  float used = driveUntil({.throttle = 1.f}, 5.f, [&] { return vehicle().gear() == 0 && !vehicle().inNeutral(); });
  EXPECT_LT(used, 4.f);
  drive({.throttle = 1.f}, 2.f);
  EXPECT_GT(vehicle().speedKmh(), 10.f);
}

TEST_F(VehicleDriveTest, TurnsTheWayItIsSteered) {
  for (float steer : {1.f, -1.f}) {
    load([](Scene& s) {
      flatLevel(s);
      car(s);
    });
    drive({}, 1.f);
    drive({.throttle = 0.5f, .steer = steer}, 3.f);
    EXPECT_GT(heading() * steer, 30.f) << "steer " << steer;
    EXPECT_GT(carObject().position().x * steer, 1.f) << "steer " << steer;
    EXPECT_EQ(vehicle().wheelsOnGround(), 4) << "steer " << steer;  // it does not roll over
  }
}

TEST_F(VehicleDriveTest, SteeringLockShrinksWithSpeed) {
  load([](Scene& s) {
    flatLevel(s);
    car(s);
  });
  drive({.steer = 1.f}, 1.f);
  EXPECT_NEAR(vehicle().steerAngle(), vehicle().maxSteerAngle, 0.01f);
  drive({.throttle = 1.f}, 8.f);
  drive({.throttle = 1.f, .steer = 1.f}, 0.5f);
  EXPECT_LT(vehicle().steerAngle(), vehicle().maxSteerAngle - 10.f);
  EXPECT_GE(vehicle().steerAngle(), vehicle().highSpeedSteerAngle - 0.01f);
}

TEST_F(VehicleDriveTest, HandbrakeLocksTheRearWheels) {
  float coasted = 0.f;
  for (float handbrake : {0.f, 1.f}) {
    load([](Scene& s) {
      flatLevel(s);
      car(s);
    });
    drive({.throttle = 1.f}, 4.f);
    const float z = carObject().position().z;
    driveUntil({.handbrake = handbrake}, 10.f, [&] { return vehicle().speedKmh() < 1.f; });
    const float run = carObject().position().z - z;
    if (handbrake == 0.f) coasted = run;
    else EXPECT_LT(run, coasted * 0.5f);  // stops in well under half the coasting distance
  }
  EXPECT_GT(coasted, 0.f);
}

TEST_F(VehicleDriveTest, TimedGearChangeAndSemiAutomatic) {
  load([](Scene& s) {
    flatLevel(s);
    car(s);
  });
  drive({}, 1.f);
  vehicle().changeGear(-1);
  vehicle().setSemiAutomatic(true);
  EXPECT_TRUE(vehicle().changingGear());
  EXPECT_TRUE(vehicle().inNeutral());
  EXPECT_EQ(vehicle().gear(), 0);  // still the old gear until the change ends
  drive({}, 0.2f);
  EXPECT_EQ(vehicle().gear(), 0);
  drive({}, 0.1f);
  EXPECT_EQ(vehicle().gear(), -1);
  EXPECT_FALSE(vehicle().inNeutral());
  // Semi-automatic: the throttle drives the way the gear points.
  drive({.throttle = 1.f}, 2.f);
  EXPECT_LT(vehicle().speedKmh(), -5.f);
  vehicle().changeGear(0);
  drive({.brake = 1.f}, 2.f);
  drive({.throttle = 1.f}, 2.f);
  EXPECT_GT(vehicle().speedKmh(), 5.f);
  EXPECT_EQ(vehicle().gear() >= 0, true);
  // A gear the box does not have is logged and changes nothing.
  engine.system().clearLines();
  vehicle().changeGear(9);
  vehicle().changeGear(-2);
  EXPECT_FALSE(vehicle().changingGear());
  ASSERT_EQ(engine.system().lines().size(), 2u);
  EXPECT_NE(engine.system().lines()[0].find("no gear 9"), std::string::npos);
}

TEST_F(VehicleDriveTest, KinematicBodyHoldsTheCarStill) {
  load([](Scene& s) {
    flatLevel(s);
    car(s);
  });
  drive({.throttle = 1.f}, 3.f);
  carObject().getComponent<Rigidbody>()->setKinematic(true);
  const Vec3 held = carObject().position();
  drive({.throttle = 1.f}, 2.f);
  EXPECT_EQ(carObject().position(), held);
  carObject().getComponent<Rigidbody>()->setKinematic(false);
  drive({.throttle = 1.f}, 2.f);
  EXPECT_GT(carObject().position().z, held.z + 1.f);
}

TEST_F(VehicleDriveTest, AScriptReversesIntoABay) {
  load([](Scene& s) {
    flatLevel(s);
    Object& bay = s.addRoot("Bay");
    bay.setLocalPosition({0, 1, -14});
    auto* box = bay.addComponent<BoxCollider>();
    box->size = {3, 2, 5.5f};
    box->isTrigger = true;
    bay.addComponent<BayProbe>();
    car(s);
  });
  drive({}, 1.f);
  // Back up, slowing as the bay's centre comes near, then stop on it.
  float t = 0.f;
  for (; t < 20.f && carObject().position().z > -13.8f; t += 0.02f) {
    const float left = carObject().position().z + 14.f;     // metres still to go
    const float wanted = std::min(12.f, 3.f + 3.f * left);  // km/h backwards
    engine.input().setDriving({.brake = -vehicle().speedKmh() < wanted ? 0.5f : 0.f});
    engine.runFrame(0.02f);
  }
  EXPECT_LT(t, 19.f);
  driveUntil({.throttle = 1.f}, 5.f, [&] { return std::fabs(vehicle().speedKmh()) < 0.5f; });
  drive({}, 1.f);
  const Vec3 p = carObject().position();
  EXPECT_NEAR(p.z, -14.f, 1.5f);
  EXPECT_NEAR(p.x, 0.f, 0.3f);
  EXPECT_NEAR(heading(), 0.f, 5.f);  // lined up with the bay
  EXPECT_EQ(engine.activeScene()->find("Bay")->getComponent<BayProbe>()->entered, 1);
}

std::vector<float> scriptedDrive() {
  CodeSceneSource scenes;
  Engine engine;
  engine.setSceneSource(&scenes);
  scenes.add("D", [](Scene& s) {
    flatLevel(s);
    for (int i = 0; i < 5; ++i) {
      Object& wall = s.addRoot("Wall" + std::to_string(i));
      wall.setLocalPosition({-6.f + 3.f * i, 1, 25.f + 4.f * i});
      wall.addComponent<BoxCollider>()->size = {2, 2, 1};
    }
    car(s);
  });
  EXPECT_TRUE(engine.loadSceneNow("D"));
  std::vector<float> poses;
  for (int frame = 0; frame < 600; ++frame) {
    DrivingInput in;
    in.throttle = frame < 300 ? 1.f : 0.f;
    in.brake = frame >= 400 ? 1.f : 0.f;
    in.steer = std::sin(frame * 0.03f);
    engine.input().setDriving(in);
    engine.runFrame(frame % 2 ? 0.013f : 0.027f);
    Object& c = *engine.activeScene()->find("Car");
    Vec3 p = c.position();
    Quat q = c.rotation();
    poses.insert(poses.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
  }
  return poses;
}

TEST(VehicleDeterminism, SameInputsGiveBitIdenticalPoses) {
  std::vector<float> a = scriptedDrive();
  std::vector<float> b = scriptedDrive();
  ASSERT_EQ(a.size(), b.size());
  EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
  EXPECT_GT(std::fabs(a[a.size() - 5]), 1.f);  // it went somewhere
}

}  // namespace
}  // namespace bl
