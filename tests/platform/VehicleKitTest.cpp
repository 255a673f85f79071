// The vehicle kit: the control-scheme setter (stored at once in the kit's
// own settings file, logged, unknown numbers refused), the on-screen
// controls model, the input merge, the player vehicle, the chase camera and
// the engine sound.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "kit/TempFolder.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/DrivingControls.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleKit.h"

namespace bl {
namespace {

using Control = DrivingControls::Control;

// Builds a player car at `at` and returns the scene's own object, so a caller can go on to turn it
// or hang children on it, as the chase camera and engine sound tests do. The box is 1.8 wide and
// 4.2 long, with its length along Z, the way an unturned car faces.
Object& kitCar(Scene& s, const char* name, Vec3 at) {
  Object& c = s.addRoot(name);
  c.setTag("Player");
  c.setLocalPosition(at);
  c.addComponent<Rigidbody>()->mass = 1200.f;
  c.addComponent<BoxCollider>()->size = {1.8f, 0.6f, 4.2f};
  c.addComponent<VehicleController>();
  return c;
}

// `scenes` is declared before `engine` on purpose: members are destroyed in reverse order, so the
// engine goes first, while the scene source it was given a pointer to still exists.
class VehicleKitTest : public ::testing::Test {
 protected:
  void SetUp() override { engine.setSceneSource(&scenes); }
  // Registers the builder as "K" and loads it at once, so the objects can be looked up as soon as
  // this returns. A failed ASSERT_TRUE leaves only this helper; the calling test carries on.
  void load(std::function<void(Scene&)> build) {
    scenes.add("K", std::move(build));
    ASSERT_TRUE(engine.loadSceneNow("K"));
  }
  // Steps the engine n times by dt seconds. At the default step 50 frames make a second, so
  // frames(100) is 2 s of driving.
  void frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) engine.runFrame(dt);
  }
  // A path with slashes reaches children, as in "Car/All Audio Sources/Engine". The object must
  // exist in the loaded scene, because the result is dereferenced unchecked.
  Object& find(const char* path) { return *engine.activeScene()->find(path); }
  VehicleKit& kit() { return engine.system<VehicleKit>(); }
  // Needs at least one logged line, since back() on an empty list is undefined.
  const std::string& lastLine() { return engine.system().lines().back(); }

  CodeSceneSource scenes;
  Engine engine;
};

TEST_F(VehicleKitTest, ControlSchemesSwitchAndLog) {
  struct Case {
    int number;
    ControlScheme scheme;
    const char* line;
  };
  // Each number differs from the one before it, so every step is a real change; 0 comes last,
  // after 3, and so has to be set rather than merely left alone.
  for (const Case& c : {Case{2, ControlScheme::SteeringWheel, "control scheme set to 2 (steering wheel)"},
                        Case{1, ControlScheme::Tilt, "control scheme set to 1 (tilt)"},
                        Case{3, ControlScheme::Joystick, "control scheme set to 3 (joystick)"},
                        Case{0, ControlScheme::Buttons, "control scheme set to 0 (buttons)"}}) {
    kit().setControlScheme(c.number);
    EXPECT_EQ(kit().controlScheme(), c.scheme);
    EXPECT_EQ(lastLine(), c.line);
    // The fallback of -1 is no scheme's number, so a key that was never written cannot pass for a
    // stored one.
    EXPECT_EQ(kit().settings().getInt(VehicleKit::kSchemeKey, -1), c.number);
    EXPECT_FALSE(kit().settings().dirty());  // stored at once
  }
}

// Starts from scheme 2 so that a refused number which reset the kit to buttons would show. -1 and
// 4 lie just outside the valid range of 0 to 3.
TEST_F(VehicleKitTest, UnknownSchemeIsLoggedAndIgnored) {
  kit().setControlScheme(2);
  for (int bad : {-1, 4, 99}) {
    kit().setControlScheme(bad);
    EXPECT_EQ(kit().controlScheme(), ControlScheme::SteeringWheel);
    EXPECT_EQ(lastLine(), "control scheme " + std::to_string(bad) + " is unknown; keeping 2 (steering wheel)");
  }
  // Not a game key.
  EXPECT_FALSE(engine.settings().hasKey(VehicleKit::kSchemeKey));
}

// Each block stands for one run of the program. The first engine and store are gone before the
// second pair is built, so the scheme can only come back from disk. The kit's file lies in the
// same folder as the game's settings file.
TEST(VehicleKitSettings, SchemeSurvivesARestartInItsOwnFile) {
  test::TempFolder folder("kit");
  const std::string dir = folder.path();
  const std::string gamePath = dir + "/settings.json";
  {
    SettingsStore game(gamePath);
    Engine engine(Engine::Services{.settings = &game});
    engine.system<VehicleKit>().setControlScheme(2);
    // Checked while the engine is still alive, so a file written only at shutdown would not
    // satisfy it.
    EXPECT_TRUE(std::filesystem::exists(dir + "/vehicle-kit.json"));
    EXPECT_FALSE(game.hasKey(VehicleKit::kSchemeKey));
  }
  {
    SettingsStore game(gamePath);
    Engine engine(Engine::Services{.settings = &game});
    EXPECT_EQ(engine.system<VehicleKit>().controlScheme(), ControlScheme::SteeringWheel);
  }
}

// The file is written and closed before the engine exists, so the text is on disk by the time the
// kit reads its settings. 7 is outside 0 to 3.
TEST(VehicleKitSettings, AStoredSchemeOutOfRangeReadsAsButtons) {
  test::TempFolder folder("kit");
  const std::string dir = folder.path();
  {
    std::FILE* f = std::fopen((dir + "/vehicle-kit.json").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("{\"controlScheme\": 7}\n", f);
    std::fclose(f);
  }
  SettingsStore game(dir + "/settings.json");
  Engine engine(Engine::Services{.settings = &game});
  EXPECT_EQ(engine.system<VehicleKit>().controlScheme(), ControlScheme::Buttons);
}

// Both sources are active at once. Steering compares size and not sign: -0.3 from the engine's
// input meets +1 from the pressed arrow, and the arrow wins. Throttle keeps 0.5 because no
// on-screen pedal is pressed.
TEST_F(VehicleKitTest, LargerInputWinsPerAxis) {
  load([](Scene& s) { s.addRoot("Controls").addComponent<DrivingControls>(); });
  auto* controls = find("Controls").getComponent<DrivingControls>();
  engine.input().setDriving({.throttle = 0.5f, .brake = 0.f, .steer = -0.3f, .handbrake = 0.f});
  controls->setPressed(Control::Right, true);
  controls->setPressed(Control::Handbrake, true);
  frames(1);
  DrivingInput in = kit().drivingInput();
  EXPECT_FLOAT_EQ(in.throttle, 0.5f);
  EXPECT_FLOAT_EQ(in.steer, 1.f);
  EXPECT_FLOAT_EQ(in.handbrake, 1.f);
  // Hidden controls give nothing.
  find("Controls").setActive(false);
  // Neither control has been released here; hiding the object is enough to drop both, and steering
  // falls back to the -0.3 that is still set.
  frames(1);
  in = kit().drivingInput();
  EXPECT_FLOAT_EQ(in.steer, -0.3f);
  EXPECT_FLOAT_EQ(in.handbrake, 0.f);
}

// read() takes the scheme and the tilt as arguments, so the first checks need no frame and leave
// the kit's own scheme alone. Only the last part goes through the kit.
TEST_F(VehicleKitTest, EachSchemeSteersItsOwnWay) {
  load([](Scene& s) { s.addRoot("Controls").addComponent<DrivingControls>(); });
  auto* controls = find("Controls").getComponent<DrivingControls>();
  controls->setPressed(Control::Left, true);
  EXPECT_FLOAT_EQ(controls->read(ControlScheme::Buttons, 0.f).steer, -1.f);
  EXPECT_FLOAT_EQ(controls->read(ControlScheme::Tilt, 0.4f).steer, 0.4f);  // arrows do not count under tilt
  controls->grabWheel();
  controls->turnWheel(-135.f);
  // Half lock at 135 degrees means full lock is 270 degrees either way: -135 / 270 = -0.5.
  EXPECT_FLOAT_EQ(controls->read(ControlScheme::SteeringWheel, 0.f).steer, -0.5f);
  controls->setJoystick({0.5f, 0.8f});
  DrivingInput stick = controls->read(ControlScheme::Joystick, 0.f);
  EXPECT_FLOAT_EQ(stick.steer, 0.5f);
  EXPECT_FLOAT_EQ(stick.throttle, 0.8f);
  // Let go, the wheel turns back to centre (540 degrees a second).
  controls->releaseWheel();
  controls->advance(0.1f);
  // In 0.1 s the wheel turns back 540 * 0.1 = 54 degrees, from -135 to -81.
  EXPECT_FLOAT_EQ(controls->wheelDegrees(), -81.f);
  controls->advance(1.f);
  // A whole second would allow 540 degrees with only 81 left, so the wheel must stop at centre and
  // not swing past it.
  EXPECT_FLOAT_EQ(controls->wheelDegrees(), 0.f);
  // The tilt scheme reads the device tilt through the kit, where the
  // device has a tilt sensor.
  kit().setControlScheme(1);
  controls->setPressed(Control::Left, false);
  engine.input().setTiltSensor(true);
  engine.input().setTilt(-0.7f);
  frames(1);
  EXPECT_FLOAT_EQ(kit().drivingInput().steer, -0.7f);
}

// Finger positions are taken from layout(), so the test follows the controls if they are moved.
// Each finger keeps the control it went down on, known by its touch id.
TEST_F(VehicleKitTest, TouchesDragTheWheelAndHoldThePedals) {
  load([](Scene& s) { s.addRoot("Controls").addComponent<DrivingControls>(); });
  auto* controls = find("Controls").getComponent<DrivingControls>();
  const Vec2 screen(1000.f, 500.f);
  const UiRect safe{Vec2(0.f), screen};
  Vec2 wheel(0.f), gas(0.f);
  float radius = 0.f;
  for (auto& w : controls->layout(ControlScheme::SteeringWheel, screen, safe)) {
    if (w.control == Control::Wheel) {
      wheel = w.centre;
      radius = w.radius;
    }
    if (w.control == Control::Throttle) gas = w.centre;
  }
  // Without a wheel in the layout its centre would stay at (0, 0) and the touches below would mean
  // nothing, so the test stops here.
  ASSERT_GT(radius, 0.f);
  // Screen y grows downward, so the top of the wheel is at minus y. At 0.8 of the radius both
  // points are inside the wheel, and going from top to right is +90 degrees.
  const Vec2 top = wheel + Vec2(0, -radius * 0.8f), right = wheel + Vec2(radius * 0.8f, 0);
  using P = Touch::Phase;
  controls->handleTouches({{1, top, P::Began}, {2, gas, P::Began}}, screen, safe, ControlScheme::SteeringWheel);
  controls->handleTouches({{1, right, P::Moved}, {2, gas, P::Stationary}}, screen, safe, ControlScheme::SteeringWheel);
  EXPECT_NEAR(controls->wheelDegrees(), 90.f, 0.01f);  // a quarter turn clockwise
  EXPECT_TRUE(controls->pressed(Control::Throttle));
  controls->advance(1.f);  // held: it stays turned
  EXPECT_NEAR(controls->wheelDegrees(), 90.f, 0.01f);
  // Only finger 1 is listed, as ended. Finger 2 is missing from the list and the throttle is let
  // go too: each call carries the full set of touches, and an absent finger counts as lifted.
  controls->handleTouches({{1, right, P::Ended}}, screen, safe, ControlScheme::SteeringWheel);
  EXPECT_FALSE(controls->pressed(Control::Throttle));
  controls->advance(1.f);
  EXPECT_FLOAT_EQ(controls->wheelDegrees(), 0.f);
  // A touch that goes down on nothing holds nothing.
  controls->handleTouches({{3, {500.f, 50.f}, P::Began}}, screen, safe, ControlScheme::SteeringWheel);
  for (Control c : {Control::Throttle, Control::Brake, Control::Handbrake, Control::Wheel})
    EXPECT_FALSE(controls->pressed(c));
}

TEST_F(VehicleKitTest, InputDrivesOnlyThePlayerVehicle) {
  load([](Scene& s) {
    Object& g = s.addRoot("Ground");
    g.setLocalPosition({0, -0.5f, 0});
    g.addComponent<BoxCollider>()->size = {200, 1, 200};
    kitCar(s, "A", {-5, 0.8f, 0});
    kitCar(s, "B", {5, 0.8f, 0});
  });
  auto* a = find("A").getComponent<VehicleController>();
  EXPECT_EQ(kit().activePlayerVehicle(), find("B").getComponent<VehicleController>());  // the last enabled
  kit().setActivePlayerVehicle(a);
  EXPECT_EQ(kit().activePlayerVehicle(), a);
  engine.input().setDriving({.throttle = 1.f});
  frames(100);
  EXPECT_GT(find("A").position().z, 5.f);
  // B has the same parts and tag as A, so standing still shows that the throttle goes to the
  // active vehicle alone.
  EXPECT_NEAR(find("B").position().z, 0.f, 0.05f);
  // A vehicle that may not be controlled ignores the player.
  a->canControl = false;
  // The throttle is still held at 1 from above, so losing more than 5 km/h over the next 2 s can
  // only come from canControl being off.
  const float rolling = a->speedKmh();
  frames(100);
  EXPECT_LT(a->speedKmh(), rolling - 5.f);  // it only rolls out
}

TEST_F(VehicleKitTest, ChaseCameraFollowsPullsInAndSwitchesCar) {
  load([](Scene& s) {
    Object& g = s.addRoot("Ground");
    g.setLocalPosition({0, -0.5f, 0});
    g.addComponent<BoxCollider>()->size = {200, 1, 200};
    kitCar(s, "A", {0, 0.8f, 0});
    kitCar(s, "B", {40, 0.8f, 0}).setLocalEulerAngles({0, 90, 0});  // faces +X
    s.addRoot("Camera").addComponent<ChaseCamera>();
    Object& wall = s.addRoot("Wall");
    // Parked 100 m away along Z until the last step, where it moves to 3 m behind car B.
    wall.setLocalPosition({37, 1, 100});
    wall.addComponent<BoxCollider>()->size = {0.5f, 6, 6};
  });
  auto* cam = find("Camera").getComponent<ChaseCamera>();
  cam->setPlayerVehicle(find("A").getComponent<VehicleController>());
  frames(5);
  Vec3 eye = find("Camera").position();
  EXPECT_NEAR(eye.x, 0.f, 0.05f);
  // Car A stands at the origin facing +Z, so directly behind it is minus the chase distance on Z.
  EXPECT_NEAR(eye.z, -cam->distance, 0.05f);  // behind the car
  EXPECT_GT(eye.y, 1.5f);
  Vec3 toCar = glm::normalize(find("A").position() - eye);
  // A dot product above 0.95 allows the view to be about 18 degrees off the car.
  EXPECT_GT(glm::dot(find("Camera").forward(), toCar), 0.95f);  // looking at it

  // The car turns to face +X: the camera swings round behind it smoothly.
  find("A").setRotation(quatFromEulerDegrees({0, 90, 0}));
  frames(1);
  eye = find("Camera").position();
  EXPECT_LT(eye.z, -cam->distance * 0.8f);  // barely moved yet
  frames(150);
  eye = find("Camera").position();
  EXPECT_NEAR(eye.x, find("A").position().x - cam->distance, 0.3f);
  EXPECT_NEAR(eye.z, find("A").position().z, 0.3f);

  // Switched at run time: jumps behind the other car.
  cam->setPlayerVehicle(find("B").getComponent<VehicleController>());
  // A single frame has to be enough here, unlike the turn above, which is given 150 frames (3 s)
  // to settle.
  frames(1);
  eye = find("Camera").position();
  EXPECT_NEAR(eye.x, 40.f - cam->distance, 0.05f);
  EXPECT_NEAR(eye.z, 0.f, 0.05f);

  // A wall moved in behind the car: the eye stays on the car's side of it.
  find("Wall").setPosition({37, 1, 0});
  frames(2);
  eye = find("Camera").position();
  // The wall is 0.5 thick and centred on x = 37, so its face towards the car is at 37.25. The
  // upper bound of 40 is the car's own position, which the eye must not pass when pulled in.
  EXPECT_GT(eye.x, 37.25f);
  EXPECT_LT(eye.x, 40.f);
}

// The crash source is added first and does not loop, so a controller that simply took the first
// audio source it found would fail the pitch checks.
TEST_F(VehicleKitTest, EngineSoundFollowsRevsAndMaxVolume) {
  load([](Scene& s) {
    Object& g = s.addRoot("Ground");
    g.setLocalPosition({0, -0.5f, 0});
    g.addComponent<BoxCollider>()->size = {400, 1, 400};
    Object& car = kitCar(s, "Car", {0, 0.8f, 0});
    Object& sounds = car.addChild("All Audio Sources");
    sounds.addChild("Crash").addComponent<AudioSource>();
    sounds.addChild("Engine").addComponent<AudioSource>()->loop = true;
  });
  auto* engineSound = find("Car/All Audio Sources/Engine").getComponent<AudioSource>();
  auto* crash = find("Car/All Audio Sources/Crash").getComponent<AudioSource>();
  auto* car = find("Car").getComponent<VehicleController>();
  frames(20);
  const float idlePitch = engineSound->pitch;
  EXPECT_NEAR(idlePitch, car->minEnginePitch, 0.01f);
  engine.input().setDriving({.throttle = 1.f});
  frames(60);
  // Confirms that the revs really rose, so the higher pitch checked next has its cause.
  EXPECT_GT(car->engineRpm(), 2500.f);
  EXPECT_GT(engineSound->pitch, idlePitch + 0.3f);
  EXPECT_NEAR(engineSound->volume, 1.f, 0.01f);
  EXPECT_FLOAT_EQ(crash->pitch, 1.f);  // only the looping engine sound is driven
  // The throttle stays down from here on, so the volume's steps from 1 to 0 and then to 0.5 come
  // from the maximum alone, each within one frame.
  car->setMaxEngineVolume(0.f);
  frames(1);
  EXPECT_FLOAT_EQ(engineSound->volume, 0.f);
  car->setMaxEngineVolume(0.5f);
  frames(1);
  EXPECT_NEAR(engineSound->volume, 0.5f, 0.01f);
}

}  // namespace
}  // namespace bl
