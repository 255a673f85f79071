// Keyboard and gamepad as the kit turns them into driving: steering that
// turns like a wheel (a steer rate out, a return rate back, both slower at
// speed), dead zones on the stick and the triggers, all from the kit's
// settings; and the tilt scheme's sideways drag for devices without a tilt
// sensor.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "platform/vehicle/DeviceDriving.h"
#include "platform/vehicle/DrivingControls.h"
#include "platform/vehicle/VehicleKit.h"

namespace bl {
namespace {

constexpr float kFrame = 1.f / 60.f;

// Holds `state` for `seconds` of 60 fps frames; the last frame's input.
DrivingInput hold(DeviceDriving& d, const DeviceState& state, float seconds, float speed = 0.f,
                  const DrivingFeel& feel = {}) {
  DrivingInput in;
  for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) in = d.step(state, feel, speed, kFrame);
  return in;
}

TEST(DeviceDriving, ArrowsTurnTheWheelsAtTheSteerRateAndLetThemBackAtTheReturnRate) {
  const DrivingFeel feel;  // 2.5 full locks a second out, 4 back
  struct Case {
    const char* what;
    std::function<float(DeviceDriving&)> run;
    float steer;
  };
  const DeviceState right{.right = true}, left{.left = true}, none{};
  const Case cases[] = {
      {"a tap of the arrow (two frames) barely turns the wheels",
       [&](DeviceDriving& d) { return hold(d, right, 2 * kFrame).steer; }, 2 * kFrame * feel.steerRate},
      {"held 0.2 s: half lock", [&](DeviceDriving& d) { return hold(d, right, 0.2f).steer; }, 0.5f},
      {"held 1 s: full lock, no further", [&](DeviceDriving& d) { return hold(d, right, 1.f).steer; }, 1.f},
      {"let go after full lock, 0.1 s later",
       [&](DeviceDriving& d) {
         hold(d, right, 1.f);
         return hold(d, none, 0.1f).steer;
       },
       1.f - 0.1f * feel.returnRate},
      {"let go, 0.5 s later: centred",
       [&](DeviceDriving& d) {
         hold(d, right, 1.f);
         return hold(d, none, 0.5f).steer;
       },
       0.f},
      {"from full right to left: back to centre at the return rate, then out",
       [&](DeviceDriving& d) {
         hold(d, right, 1.f);
         return hold(d, left, 0.25f + 0.1f).steer;
       },
       -0.1f * feel.steerRate},
      {"at 100 km/h the wheels turn at 40 % of the rate",
       [&](DeviceDriving& d) { return hold(d, right, 0.2f, 100.f).steer; }, 0.2f * feel.steerRate * 0.4f},
      {"backwards at 50 km/h: at 70 %", [&](DeviceDriving& d) { return hold(d, left, 0.2f, -50.f).steer; },
       -0.2f * feel.steerRate * 0.7f},
      {"the stick points the wheels part way",
       [&](DeviceDriving& d) { return hold(d, DeviceState{.stickX = 0.575f}, 1.f).steer; }, 0.5f},
  };
  for (const Case& c : cases) {
    DeviceDriving d;
    EXPECT_NEAR(c.run(d), c.steer, 0.02f) << c.what;
  }
}

TEST(DeviceDriving, StickAndTriggersHaveDeadZones) {
  struct Case {
    DeviceState state;
    float throttle, brake, steer;
  };
  const DrivingFeel feel;  // stick 15 %, triggers 8 %
  for (const Case& c : {
           Case{{.stickX = 0.1f}, 0.f, 0.f, 0.f},  // a resting stick's drift
           Case{{.stickX = -0.14f, .stickY = 0.12f}, 0.f, 0.f, 0.f},
           Case{{.stickX = 1.f}, 0.f, 0.f, 1.f},      // full travel is still full lock
           Case{{.stickY = 0.575f}, 0.5f, 0.f, 0.f},  // the pedal stick, rescaled past the zone
           Case{{.stickY = -1.f}, 0.f, 1.f, 0.f},
           Case{{.throttleTrigger = 0.07f, .brakeTrigger = 0.05f}, 0.f, 0.f, 0.f},  // fingers resting on them
           Case{{.throttleTrigger = 0.54f}, 0.5f, 0.f, 0.f}, Case{{.brakeTrigger = 1.f}, 0.f, 1.f, 0.f},
           Case{{.up = true, .throttleTrigger = 0.3f}, 1.f, 0.f, 0.f},  // the larger of key and trigger
       }) {
    DeviceDriving d;
    DrivingInput in = hold(d, c.state, 2.f, 0.f, feel);
    EXPECT_NEAR(in.throttle, c.throttle, 0.01f);
    EXPECT_NEAR(in.brake, c.brake, 0.01f);
    EXPECT_NEAR(in.steer, c.steer, 0.01f);
  }
  DeviceDriving d;
  EXPECT_FLOAT_EQ(hold(d, DeviceState{.handbrake = true}, kFrame).handbrake, 1.f);
  EXPECT_FLOAT_EQ(hold(d, DeviceState{.padHandbrake = true}, kFrame).handbrake, 1.f);
}

TEST(DeviceDriving, TheFeelComesFromTheKitsSettingsWithinSaneBounds) {
  SettingsStore s;
  DrivingFeel f = DrivingFeel::from(s);
  EXPECT_FLOAT_EQ(f.steerRate, 2.5f);
  EXPECT_FLOAT_EQ(f.stickDeadZone, 0.15f);
  s.setInt(DrivingFeel::kSteerRateKey, 600);
  s.setInt(DrivingFeel::kReturnRateKey, 100);
  s.setInt(DrivingFeel::kRateAtSpeedKey, 100);
  s.setInt(DrivingFeel::kStickDeadZoneKey, 25);
  s.setInt(DrivingFeel::kTriggerDeadZoneKey, 0);
  f = DrivingFeel::from(s);
  EXPECT_FLOAT_EQ(f.steerRate, 6.f);
  EXPECT_FLOAT_EQ(f.returnRate, 1.f);
  EXPECT_FLOAT_EQ(f.rateAtSpeed, 1.f);
  EXPECT_FLOAT_EQ(f.stickDeadZone, 0.25f);
  EXPECT_FLOAT_EQ(f.triggerDeadZone, 0.f);
  // Values a hand-edited file might hold are brought back into range: a
  // dead zone of all the travel would make the pad dead, a rate of 0 the
  // keys.
  s.setInt(DrivingFeel::kSteerRateKey, 0);
  s.setInt(DrivingFeel::kStickDeadZoneKey, 100);
  s.setInt(DrivingFeel::kTriggerDeadZoneKey, -40);
  f = DrivingFeel::from(s);
  EXPECT_GT(f.steerRate, 0.f);
  EXPECT_LT(f.stickDeadZone, 1.f);
  EXPECT_FLOAT_EQ(f.triggerDeadZone, 0.f);
  DeviceDriving d;
  EXPECT_GT(hold(d, DeviceState{.stickX = 1.f}, 5.f, 0.f, f).steer, 0.9f);
}

TEST(DeviceDriving, TheKitSteersByItsSettingsFile) {
  CodeSceneSource scenes;
  Engine engine;
  engine.setSceneSource(&scenes);
  VehicleKit& kit = engine.system<VehicleKit>();
  kit.settings().setInt(DrivingFeel::kSteerRateKey, 1000);  // full lock in 0.1 s
  DrivingInput in;
  for (int i = 0; i < 6; ++i) in = kit.deviceDriving(DeviceState{.left = true}, kFrame);
  EXPECT_FLOAT_EQ(in.steer, -1.f);
}

TEST(TiltWithoutASensor, ASidewaysDragOnNoControlSteers) {
  CodeSceneSource scenes;
  Engine engine;
  engine.setSceneSource(&scenes);
  scenes.add("K", [](Scene& s) { s.addRoot("Controls").addComponent<DrivingControls>(); });
  ASSERT_TRUE(engine.loadSceneNow("K"));
  VehicleKit& kit = engine.system<VehicleKit>();
  kit.setControlScheme(1);
  DrivingControls& controls = *kit.drivingControls();
  const Vec2 screen(1000.f, 500.f);
  const UiRect safe{Vec2(0.f), screen};
  Vec2 gas(0.f);
  for (const auto& w : controls.layout(ControlScheme::Tilt, screen, safe))
    if (w.control == DrivingControls::Control::Throttle) gas = w.centre;
  ASSERT_GT(gas.x, 0.f) << "the tilt scheme shows its pedals";
  using P = Touch::Phase;
  const Vec2 free(400.f, 250.f);
  const float lock = DrivingControls::kDragFullLock * screen.x;
  struct Step {
    std::vector<Touch> touches;
    float steer;
    bool gasHeld;
  };
  const Step steps[] = {
      {{{1, free, P::Began}, {2, gas, P::Began}}, 0.f, true},
      {{{1, free + Vec2(lock * 0.5f, 30.f), P::Moved}, {2, gas, P::Stationary}}, 0.5f, true},
      {{{1, free - Vec2(lock * 2.f, 0.f), P::Moved}, {2, gas, P::Stationary}}, -1.f, true},  // past full lock
      {{{1, free - Vec2(lock * 2.f, 0.f), P::Ended}, {2, gas, P::Stationary}}, 0.f, true},   // let go: centred
      {{{2, gas, P::Ended}}, 0.f, false},
  };
  engine.input().setTiltSensor(false);
  for (size_t i = 0; i < std::size(steps); ++i) {
    controls.handleTouches(steps[i].touches, screen, safe, ControlScheme::Tilt);
    engine.runFrame(kFrame);
    EXPECT_FLOAT_EQ(kit.drivingInput().steer, steps[i].steer) << "step " << i;
    EXPECT_EQ(controls.pressed(DrivingControls::Control::Throttle), steps[i].gasHeld) << "step " << i;
    EXPECT_FALSE(controls.pressed(DrivingControls::Control::Left));
  }
  // With a sensor the drag does nothing: the tilt steers.
  controls.handleTouches({{3, free, P::Began}}, screen, safe, ControlScheme::Tilt);
  controls.handleTouches({{3, free + Vec2(lock, 0.f), P::Moved}}, screen, safe, ControlScheme::Tilt);
  engine.input().setTiltSensor(true);
  engine.input().setTilt(-0.25f);
  engine.runFrame(kFrame);
  EXPECT_FLOAT_EQ(kit.drivingInput().steer, -0.25f);
  // Nor does a drag under another scheme.
  controls.handleTouches({{3, free, P::Ended}}, screen, safe, ControlScheme::Buttons);
  controls.handleTouches({{4, free, P::Began}}, screen, safe, ControlScheme::Buttons);
  controls.handleTouches({{4, free + Vec2(lock, 0.f), P::Moved}}, screen, safe, ControlScheme::Buttons);
  EXPECT_FLOAT_EQ(controls.dragSteer(), 0.f);
}

}  // namespace
}  // namespace bl
