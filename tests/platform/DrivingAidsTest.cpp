// The kit's parking aids and the car's lights and sounds, on the real
// physics: the parking sensors measure the nearest obstacle behind or
// ahead from the bumper's corners, beep faster as it nears and hold a tone
// close up, and keep quiet when fast, standing in a forward gear or
// switched off; brake and reverse lights follow the pedals; tyres squeal
// when they slide, a knock sounds as hard as it was, a beeper sounds in
// reverse.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "platform/CountingAudio.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/ParkingSensors.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleKit.h"
#include "platform/vehicle/VehicleLights.h"
#include "platform/vehicle/VehicleSounds.h"

namespace bl {
namespace {

constexpr float kFrame = 1.f / 60.f;
// The car's box: 3.7 m long, its back at z = -1.85 and its nose at 1.85.
constexpr float kHalfLength = 1.85f;

class DrivingAids : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.setSceneSource(&scenes);
    engine.system<AudioSystem>().setOutput(&sounds);
    beepClip.lengthSeconds = 0.05f;
    loopClip.lengthSeconds = 1.f;
    red.color = Vec4(0.45f, 0.05f, 0.04f, 1.f);
    grey.color = Vec4(0.7f, 0.7f, 0.68f, 1.f);
  }
  void TearDown() override { engine.system<AudioSystem>().setOutput(nullptr); }

  // The ground, the car at the origin facing +Z with its lights and
  // sounds, the sensors with their strip, and whatever `extra` adds.
  void load(const std::function<void(Scene&)>& extra) {
    scenes.add("A" + std::to_string(++loads), [&](Scene& s) {
      Object& g = s.addRoot("Ground");
      g.setLocalPosition({0, -0.5f, 0});
      g.addComponent<BoxCollider>()->size = {300, 1, 300};
      Object& car = s.addRoot("Car");
      car.setLocalPosition({0, 0.05f, 0});
      car.addComponent<Rigidbody>()->mass = 1050.f;
      auto* box = car.addComponent<BoxCollider>();
      box->size = {1.7f, 1.1f, 3.7f};
      box->center = {0, 0.9f, 0};
      car.addComponent<VehicleController>()->wheelPositions = {
          {-0.75f, 0.45f, 1.1f}, {0.75f, 0.45f, 1.1f}, {-0.75f, 0.45f, -1.1f}, {0.75f, 0.45f, -1.1f}};
      lamp(car.addChild("BrakeLights").addChild("Left"), red);
      lamp(car.addChild("ReverseLights").addChild("Left"), grey);
      car.addComponent<VehicleLights>();
      source(car.addChild("All Audio Sources"), "Engine", loopClip, true);
      // As the level generator puts them: beside the engine's sources.
      Object& audio = car.addChild("Noises");
      auto* noises = car.addComponent<VehicleSounds>();
      noises->squeal = source(audio, "Squeal", loopClip, true);
      noises->crash = source(audio, "Crash", beepClip, false);
      noises->reverseBeeper = source(audio, "Beeper", loopClip, true);
      Object& sensing = s.addRoot("Sensors");
      auto* sensors = sensing.addComponent<ParkingSensors>();
      Object& strip = s.addRoot("Strip");
      strip.setActive(false);
      sensors->strip = &strip;
      sensors->fill = strip.addComponent<Image>();
      sensors->label = strip.addComponent<Text>();
      sensors->beep = source(sensing, "Beep", beepClip, false);
      sensors->tone = source(sensing, "Tone", loopClip, true);
      extra(s);
    });
    ASSERT_TRUE(engine.loadSceneNow("A" + std::to_string(loads)));
  }
  void lamp(Object& o, Material& m) { o.addComponent<Renderer>()->setSharedMaterial(&m); }
  AudioSource* source(Object& parent, const char* name, AudioClip& clip, bool loop) {
    auto* s = parent.addChild(name).addComponent<AudioSource>();
    s->clip = &clip;
    s->loop = loop;
    return s;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.runFrame(kFrame);
  }
  void drive(float throttle, float brake, float steer = 0.f, float handbrake = 0.f) {
    engine.input().setDriving({throttle, brake, steer, handbrake});
  }
  // Holds the brake at a standstill until the box is in reverse, then lets
  // the car stand there.
  void selectReverse() {
    drive(0.f, 1.f);
    frames(30);
    drive(0.f, 0.f);
    frames(5);
    ASSERT_TRUE(car()->reversing());
  }
  Object& find(const char* path) { return *engine.activeScene()->find(path); }
  VehicleController* car() { return find("Car").getComponent<VehicleController>(); }
  ParkingSensors& sensors() { return *find("Sensors").getComponent<ParkingSensors>(); }
  AudioSource& audio(const char* path) { return *find(path).getComponent<AudioSource>(); }
  int starts(const char* path) { return sounds.starts[&audio(path)]; }
  const Material& drawn(const char* path) { return *find(path).getComponent<Renderer>()->drawnMaterial(); }

  CodeSceneSource scenes;
  Engine engine;
  test::CountingAudio sounds;
  AudioClip beepClip, loopClip;
  Material red, grey;
  int loads = 0;
};

TEST_F(DrivingAids, SensorsMeasureTheNearestObstacleAndBeepFasterAsItNears) {
  struct Case {
    float gap;       // metres from the back bumper to the wall
    float sideways;  // the obstacle's centre off the car's middle line
    bool post;       // a thin post rather than a wall
    bool inRange;
    bool steady;  // the steady tone instead of beeps
  };
  const Case cases[] = {
      {3.f, 0.f, false, false, false},
      {1.8f, 0.f, false, true, false},
      {1.f, 0.f, false, true, false},
      {0.5f, 0.f, false, true, false},
      {0.2f, 0.f, false, true, true},
      // A post behind a corner: the corner's ray finds it.
      {0.8f, 0.75f, true, true, false},
  };
  int lastBeeps = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("gap " + std::to_string(c.gap) + (c.post ? " post" : " wall"));
    load([&](Scene& s) {
      Object& o = s.addRoot("Obstacle");
      o.setLocalPosition({c.sideways, 1.f, -kHalfLength - c.gap - (c.post ? 0.1f : 0.15f)});
      o.addComponent<BoxCollider>()->size = c.post ? Vec3(0.2f, 2.f, 0.2f) : Vec3(8.f, 2.f, 0.3f);
    });
    selectReverse();
    frames(1);
    EXPECT_TRUE(sensors().sensing());
    EXPECT_TRUE(sensors().rear());
    if (c.inRange) {
      // The ray from a corner meets a post at a slant: a little farther.
      EXPECT_NEAR(sensors().nearest(), c.gap, c.post ? 0.12f : 0.03f);
    } else {
      EXPECT_FALSE(sensors().nearest() < sensors().range);
    }
    EXPECT_EQ(find("Strip").activeSelf(), c.inRange);
    const int before = starts("Sensors/Beep");
    frames(180);  // three seconds
    const int beeps = starts("Sensors/Beep") - before;
    EXPECT_EQ(audio("Sensors/Tone").isPlaying(), c.steady);
    if (!c.inRange || c.steady) {
      EXPECT_EQ(beeps, 0);
    } else {
      EXPECT_GE(beeps, 3);
      // Nearer, faster (the wall cases come nearer in order).
      if (!c.post) {
        EXPECT_GT(beeps, lastBeeps);
        lastBeeps = beeps;
      }
      EXPECT_EQ(find("Strip").getComponent<Text>()->text().rfind("REAR ", 0), 0u);
      EXPECT_NEAR(find("Strip").getComponent<Image>()->fillAmount(), 1.f - c.gap / 2.f, 0.06f);
    }
  }
}

TEST_F(DrivingAids, SensorsLookAheadCreepingForwardAndKeepQuietWhenTheyShould) {
  load([](Scene& s) {
    Object& o = s.addRoot("Ahead");
    o.setLocalPosition({0, 1.f, kHalfLength + 6.f});
    o.addComponent<BoxCollider>()->size = {8, 2, 0.3f};
    // A trigger volume right behind the car is not an obstacle.
    Object& t = s.addRoot("Trigger");
    t.setLocalPosition({0, 1.f, -kHalfLength - 0.5f});
    auto* box = t.addComponent<BoxCollider>();
    box->size = {4, 2, 0.5f};
    box->isTrigger = true;
  });
  frames(30);
  EXPECT_FALSE(sensors().sensing());  // standing, in a forward gear
  // Creeping up on the wall ahead.
  bool sawFront = false;
  for (int i = 0; i < 600 && !sawFront; ++i) {
    drive(car()->speedKmh() < 5.f ? 0.2f : 0.f, 0.f);
    frames(1);
    sawFront = sensors().nearest() < 1.5f;
  }
  ASSERT_TRUE(sawFront);
  EXPECT_TRUE(sensors().sensing());
  EXPECT_FALSE(sensors().rear());
  EXPECT_EQ(find("Strip").getComponent<Text>()->text().rfind("FRONT ", 0), 0u);
  // Switched off in the kit's settings: quiet and hidden.
  engine.system<VehicleKit>().setParkingSensors(false);
  frames(1);
  EXPECT_FALSE(sensors().sensing());
  EXPECT_FALSE(find("Strip").activeSelf());
  engine.system<VehicleKit>().setParkingSensors(true);
  // In reverse, the trigger behind is not seen.
  drive(0.f, 1.f);
  frames(40);
  drive(0.f, 0.f);
  frames(2);
  ASSERT_TRUE(car()->reversing());
  EXPECT_TRUE(sensors().rear());
  EXPECT_FALSE(sensors().nearest() < sensors().range);
  // Fast: the sensors keep quiet.
  load([](Scene& s) {
    Object& o = s.addRoot("Far");
    o.setLocalPosition({0, 1.f, 120.f});
    o.addComponent<BoxCollider>()->size = {8, 2, 0.3f};
  });
  drive(1.f, 0.f);
  for (int i = 0; i < 600 && car()->speedKmh() < 30.f; ++i) frames(1);
  ASSERT_GE(car()->speedKmh(), 30.f);
  EXPECT_FALSE(sensors().sensing());
}

TEST_F(DrivingAids, BrakeAndReverseLightsFollowThePedals) {
  load([](Scene&) {});
  frames(10);
  auto* lights = find("Car").getComponent<VehicleLights>();
  struct Step {
    const char* what;
    DrivingInput input;
    int frames;
    bool brake, reverse;
  };
  const Step steps[] = {
      {"standing", {}, 10, false, false},
      {"driving off", {.throttle = 0.6f}, 60, false, false},
      {"braking", {.brake = 1.f}, 3, true, false},
      {"held at a stop in reverse", {.brake = 1.f}, 60, false, true},  // the brake pedal now drives back
      {"backing", {.brake = 0.5f}, 30, false, true},
      {"braking while backing", {.throttle = 1.f}, 2, true, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    engine.input().setDriving(s.input);
    frames(s.frames);
    EXPECT_EQ(lights->brakeLit(), s.brake);
    EXPECT_EQ(lights->reverseLit(), s.reverse);
    const Material& brake = drawn("Car/BrakeLights/Left");
    const Material& reverse = drawn("Car/ReverseLights/Left");
    EXPECT_EQ(brake.color, s.brake ? lights->brakeColor : red.color);
    EXPECT_EQ(brake.unlit, s.brake);
    EXPECT_EQ(brake.emissive, s.brake ? Vec3(lights->brakeColor) : Vec3(0.f));
    EXPECT_EQ(reverse.color, s.reverse ? lights->reverseColor : grey.color);
  }
  // The shared lens materials themselves are untouched.
  EXPECT_EQ(red.color, Vec4(0.45f, 0.05f, 0.04f, 1.f));
  EXPECT_FALSE(red.unlit);
}

TEST_F(DrivingAids, TyresSquealWhenSlidingAndKnocksSoundAsHardAsTheyWere) {
  load([](Scene& s) {
    Object& wall = s.addRoot("Wall");
    wall.setLocalPosition({0, 1.f, 60.f});
    wall.addComponent<BoxCollider>()->size = {30, 2, 1};
  });
  // Straight and steady: no squeal.
  drive(0.5f, 0.f);
  frames(120);
  EXPECT_FALSE(audio("Car/Noises/Squeal").isPlaying());
  // A handbrake turn at speed: the rear wheels slide.
  drive(0.f, 0.f, 1.f, 1.f);
  bool squealed = false;
  for (int i = 0; i < 60; ++i) {
    frames(1);
    squealed = squealed || audio("Car/Noises/Squeal").isPlaying();
  }
  EXPECT_TRUE(squealed);
  drive(0.f, 1.f);
  for (int i = 0; i < 300 && std::fabs(car()->speedKmh()) > 1.f; ++i) frames(1);
  drive(0.f, 0.f);
  frames(30);
  EXPECT_FALSE(audio("Car/Noises/Squeal").isPlaying());

  // Knocks: a soft one and a hard one into the wall.
  float volumes[2] = {0.f, 0.f};
  for (int k = 0; k < 2; ++k) {
    load([k](Scene& s) {
      Object& wall = s.addRoot("Wall");
      wall.setLocalPosition({0, 1.f, kHalfLength + (k == 0 ? 3.f : 25.f)});
      wall.addComponent<BoxCollider>()->size = {30, 2, 1};
    });
    drive(k == 0 ? 0.3f : 1.f, 0.f);
    const int before = starts("Car/Noises/Crash");
    for (int i = 0; i < 400 && starts("Car/Noises/Crash") == before; ++i) frames(1);
    ASSERT_EQ(starts("Car/Noises/Crash"), before + 1) << "knock " << k;
    volumes[k] = audio("Car/Noises/Crash").volume;
  }
  EXPECT_GT(volumes[1], volumes[0] + 0.2f);
}

TEST_F(DrivingAids, TheReverseBeeperSoundsOnlyInReverse) {
  load([](Scene&) {});
  frames(10);
  EXPECT_FALSE(audio("Car/Noises/Beeper").isPlaying());
  selectReverse();
  frames(1);
  EXPECT_TRUE(audio("Car/Noises/Beeper").isPlaying());
  drive(0.5f, 0.f);
  frames(40);
  EXPECT_FALSE(car()->reversing());
  EXPECT_FALSE(audio("Car/Noises/Beeper").isPlaying());
  // The car silenced as a whole (a level's end switches off its "All
  // Audio Sources"): the beeper stops and stays off.
  selectReverse();
  frames(1);
  ASSERT_TRUE(audio("Car/Noises/Beeper").isPlaying());
  find("Car/All Audio Sources").setActive(false);
  frames(30);
  EXPECT_FALSE(audio("Car/Noises/Beeper").isPlaying());
  for (const std::string& line : engine.system().lines())
    EXPECT_EQ(line.find("cannot play"), std::string::npos) << line;
}

}  // namespace
}  // namespace bl
