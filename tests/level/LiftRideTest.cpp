// A car parked on a lift's floor rides it up: the player's car entering the
// lift's trigger starts the lift's animation, the animation moves the
// kinematic floor, and the physics carries the car with it.
#include <gtest/gtest.h>

#include "level/Lift_Controller.h"
#include "kit/SceneFixture.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace bl {
namespace {

class LiftRideTest : public test::SceneFixture {
 protected:
  void build(const char* carTag) {
    load([carTag](Scene& s) {
      Object& lift = s.addRoot("Lift");
      Object& floor = lift.addChild("Floor");
      floor.setTag("Ground");
      floor.addComponent<Rigidbody>()->setKinematic(true);
      floor.addComponent<BoxCollider>()->size = Vec3(8, 0.5f, 8);
      Object& sensor = lift.addChild("Sensor");
      sensor.setLocalPosition({0, 1, 0});
      auto* box = sensor.addComponent<BoxCollider>();
      box->isTrigger = true;
      box->size = Vec3(6, 2, 6);
      sensor.addComponent<Lift_Controller>();
      // Up one storey (6 units) in 3 s, then stay there.
      auto* anim = lift.addComponent<Animator>();
      AnimationClip up;
      up.name = "Up";
      up.length = 3.f;
      AnimationCurve rise;
      rise.path = "Floor";
      rise.property = AnimationCurve::Property::LocalPosition;
      rise.times = {0.f, 3.f};
      rise.values = {Vec3(0, 0, 0), Vec3(0, 6, 0)};
      up.curves.push_back(rise);
      anim->clips.push_back(up);
      anim->states.push_back(Animator::State{"Up", "Up", 1.f});
      anim->rebuild();
      anim->setEnabled(false);
      Object& car = s.addRoot("Car");
      car.setTag(carTag);
      car.setLocalPosition({0, 2.5f, 0});
      car.addComponent<Rigidbody>()->mass = 1200.f;
      car.addComponent<BoxCollider>()->size = Vec3(1.8f, 1.f, 4.f);
    });
  }
  float carHeight() { return find("Car").position().y; }
  bool running() { return find("Lift").getComponent<Animator>()->enabled(); }
};

TEST_F(LiftRideTest, ThePlayersCarRidesTheLiftUp) {
  build("Player");
  runFor(1.f);  // drops onto the floor, which starts the lift
  EXPECT_TRUE(running());
  runFor(4.f);
  EXPECT_TRUE(running());
  EXPECT_NEAR(find("Lift/Floor").position().y, 6.f, 1e-3f);
  // Resting on the floor top (6.25) with half its height below its centre.
  EXPECT_NEAR(carHeight(), 6.75f, 0.1f);
}

TEST_F(LiftRideTest, AnythingElseLeavesTheLiftStill) {
  build("Untagged");
  runFor(5.f);
  EXPECT_FALSE(running());
  EXPECT_NEAR(carHeight(), 0.75f, 0.1f);
}

}  // namespace
}  // namespace bl
