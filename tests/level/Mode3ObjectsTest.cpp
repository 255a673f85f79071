// The mode-3 level objects: the vehicle's three lives against hurdles, the
// finish volume, the collectables and the speed controls.
#include <gtest/gtest.h>

#include <memory>

#include "gameplay/GP_Manager.h"
#include "gameplay/Game_Manager.h"
#include "level/Coins_Checkpoints_Controller.h"
#include "level/Manage_CarSpeed.h"
#include "kit/SceneFixture.h"
#include "kit/TorvaneLook.h"
#include "level/Truck_collision.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"

namespace bl {
namespace {

// Checks the vehicle's collision and finish handling, the coin pickup and the drag controls on a
// scene built in code. The tests call the handlers directly instead of waiting for the physics, so
// the effects are read straight after each call without running a frame. Results show up in the
// two manager singletons, the canvas panels and labels, and the truck's own components. Each test
// has to call build first, since that creates the managers and sets the truck pointer the helpers
// use.
class Mode3ObjectsTest : public test::SceneFixture {
 protected:
  void build(int lives = 3) {
    load([lives](Scene& s) {
      // The managers come first, so their instances are set when the
      // vehicle's behaviours start.
      Object& gmObject = s.addRoot("GameManager");
      auto* gm = gmObject.addComponent<Game_Manager>();
      Object& gp = s.addRoot("GP");
      auto* panels = gp.addComponent<GP_Manager>();
      Object& canvas = s.addRoot("Canvas");
      gm->CarLife_text = Ref<Text>(canvas.addChild("Lives").addComponent<Text>());
      gm->driveCanvas = Ref<Object>(&canvas.addChild("Controls"));
      panels->Complete_Panel = Ref<Object>(&canvas.addChild("Complete"));
      panels->Failed_Panel = Ref<Object>(&canvas.addChild("Failed"));
      // Both outcome panels start hidden, so finding the failed one active later proves that the
      // lost level opened it.
      panels->Complete_Panel->setActive(false);
      panels->Failed_Panel->setActive(false);
      gm->driveCamera = Ref<Object>(&s.addRoot("ChaseCamera"));
      test::giveTorvaneLook(s, *gm);
      panels->Pause_Panel = Ref<Object>(&canvas.addChild("Pause"));
      panels->points_text = Ref<Text>(canvas.addChild("Points").addComponent<Text>());
      auto clip = std::make_unique<AudioClip>();
      clip->lengthSeconds = 0.5f;
      gm->coins_sound = Ref<AudioSource>(gmObject.addComponent<AudioSource>());
      // The source gets the raw pointer before ownership moves to the scene. Moving the unique_ptr
      // leaves the clip at the same address, so the pointer stays valid while the scene holds the
      // asset.
      gm->coins_sound->clip = clip.get();
      s.addAsset(std::move(clip));
      Object& level = s.addRoot("Level0");
      gm->Levels = {Ref<Object>(&level)};
      gm->Starting_point = {Ref<Object>(&level.addChild("Start"))};
      Object& truck = s.addRoot("Truck");
      truck.setTag("Player");
      // The scene has no ground, so gravity would make the truck fall.
      truck.addComponent<Rigidbody>()->useGravity = false;
      truck.addComponent<BoxCollider>();
      truck.addComponent<VehicleController>();
      truck.addChild("FinishView").setActive(false);
      truck.addComponent<Truck_collision>()->Level_Life = lives;
      gm->Vehicle = {Ref<Object>(&truck)};
      Object& finish = s.addRoot("Finish");
      finish.setTag("Finish");
      finish.setLocalPosition({0, 0, 80});  // the tests drive the entries themselves
      finish.addComponent<BoxCollider>()->isTrigger = true;
      finish.addChild("Confetti").setActive(false);
      finish.addChild("Fireworks").setActive(false);
      Object& coin = s.addRoot("Coin");
      coin.setLocalPosition({4, 0, 7});
      coin.addComponent<BoxCollider>()->isTrigger = true;
      Object& sparks = s.addRoot("Sparks");
      sparks.setActive(false);
      coin.addComponent<Coins_Checkpoints_Controller>()->Hit_Particle = Ref<Object>(&sparks);
      s.addRoot("Barrel").setTag("Hurdles");
      s.addRoot("Kerb");
    });
    // The starting life count has to be on the label as soon as build returns, so one frame runs
    // here.
    frames(1);
    truck = find("Truck").getComponent<Truck_collision>();
  }
  // Only the other object is filled in, so the handler has to decide by that object alone:
  // "Barrel" carries the Hurdles tag and "Kerb" has none set.
  void hit(const char* what) {
    Collision c;
    c.other = &find(what);
    truck->onCollisionEnter(c);
  }
  void reachFinish() { truck->onTriggerEnter(*find("Finish").getComponent<BoxCollider>()); }
  std::string lives() { return Game_Manager::_Instance->CarLife_text->text(); }
  float engineVolume() { return find("Truck").getComponent<VehicleController>()->maxEngineVolume(); }

  // The component belongs to the scene and not to the fixture, and build looks it up anew.
  Truck_collision* truck = nullptr;
};

TEST_F(Mode3ObjectsTest, ThreeHurdlesLoseTheLevel) {
  build();
  EXPECT_EQ(lives(), "3");
  hit("Kerb");
  EXPECT_EQ(truck->Level_Life, 3);
  const char* labels[] = {"2", "1", "0"};
  for (const char* label : labels) {
    // Checked before each hit, so the level must still be running at 3, 2 and 1 lives, and only
    // the hit that brings the count to 0 may fail it.
    EXPECT_FALSE(GP_Manager::Instance->failed());
    hit("Barrel");
    EXPECT_EQ(lives(), label);
  }
  EXPECT_TRUE(GP_Manager::Instance->failed());
  EXPECT_TRUE(find("Canvas/Failed").activeSelf());
  EXPECT_EQ(engineVolume(), 0.f);
  // The life count itself keeps falling to -1, while the label stays at "0".
  hit("Barrel");  // a fourth changes nothing visible
  EXPECT_EQ(lives(), "0");
  EXPECT_EQ(truck->Level_Life, -1);
}

TEST_F(Mode3ObjectsTest, MoreLivesLeaveTheLabelUntilTwo) {
  build(5);
  EXPECT_EQ(lives(), "5");
  // Two hits take the count from 5 to 3 and the label still reads "5". The third brings it to 2,
  // the first value at which the label is rewritten.
  hit("Barrel");
  hit("Barrel");
  EXPECT_EQ(lives(), "5");
  hit("Barrel");
  EXPECT_EQ(lives(), "2");
}

TEST_F(Mode3ObjectsTest, TheFinishStopsTheVehicleAndCompletesEvenWithLivesLost) {
  build();
  hit("Barrel");
  reachFinish();
  EXPECT_EQ(engineVolume(), 0.f);
  EXPECT_FALSE(find("ChaseCamera").activeSelf());
  EXPECT_TRUE(find("Truck/FinishView").activeSelf());
  EXPECT_TRUE(find("Finish/Confetti").activeSelf());
  EXPECT_TRUE(find("Finish/Fireworks").activeSelf());
  // Being kinematic, the body no longer answers to forces, which keeps the truck where it
  // finished.
  EXPECT_TRUE(find("Truck").getComponent<Rigidbody>()->isKinematic());
  EXPECT_TRUE(GP_Manager::Instance->completed());
  reachFinish();  // reported again; the panel manager keeps the first outcome
  EXPECT_TRUE(GP_Manager::Instance->completed());
}

TEST_F(Mode3ObjectsTest, OtherVolumesAreNotTheFinish) {
  build();
  // Only the tag changes and the same volume is entered, so the tag alone must decide whether the
  // level completes.
  find("Finish").setTag("Untagged");
  reachFinish();
  EXPECT_FALSE(GP_Manager::Instance->completed());
  EXPECT_TRUE(find("ChaseCamera").activeSelf());
}

TEST_F(Mode3ObjectsTest, CollectablesPlayTheCoinSoundAndLeaveAnEffect) {
  build();
  // The handle reads as empty once the coin is destroyed, which lets the test ask about the coin
  // after the pickup. A plain reference could not be checked that way.
  Ref<Object> coin(&find("Coin"));
  auto* collect = coin->getComponent<Coins_Checkpoints_Controller>();
  size_t roots = scene().roots().size();

  collect->onTriggerEnter(*find("Finish").getComponent<BoxCollider>());  // not the player's vehicle
  EXPECT_TRUE(coin);
  EXPECT_FALSE(Game_Manager::_Instance->coins_sound->isPlaying());

  collect->onTriggerEnter(*find("Truck").getComponent<BoxCollider>());
  EXPECT_TRUE(Game_Manager::_Instance->coins_sound->isPlaying());
  EXPECT_FALSE(coin);
  // The effect is a copy with the template's name, so it is reached as the newest root and not by
  // name. It must appear where the coin stood, at (4, 0, 7).
  ASSERT_EQ(scene().roots().size(), roots + 1);
  EXPECT_EQ(scene().roots().back()->name(), "Sparks");
  EXPECT_EQ(scene().roots().back()->position(), Vec3(4, 0, 7));
  EXPECT_TRUE(scene().roots().back()->activeSelf());
  EXPECT_FALSE(find("Sparks").activeSelf());  // the template stays hidden
}

TEST_F(Mode3ObjectsTest, SpeedControlsSetTheVehiclesDrag) {
  build();
  Manage_CarSpeed* speed = find("GP").addComponent<Manage_CarSpeed>();
  auto* body = find("Truck").getComponent<Rigidbody>();
  speed->Speedup();
  EXPECT_FLOAT_EQ(body->drag, 0.5f);
  speed->Speeddown();
  EXPECT_FLOAT_EQ(body->drag, 0.05f);
  // Runs the method by its text name. The drag is 0.05 from the step before, so reading 0.5 again
  // shows that the call really reached it.
  EXPECT_TRUE(speed->call("Speedup"));
  EXPECT_FLOAT_EQ(body->drag, 0.5f);
}

}  // namespace
}  // namespace bl
