// Walkers, lifts, scrolling finish markers and chain links.
#include <gtest/gtest.h>

#include <memory>

#include "kit/SceneFixture.h"
#include "level/AIPatrol.h"
#include "level/Lift_Controller.h"
#include "level/checkpointcollect.h"
#include "level/finish_cylendeer.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace bl {
namespace {

// The walker starts at (50, 0, 50), far from the routes used here, so finding it on the first
// point proves that the patrol put it there.
class PatrolTest : public test::SceneFixture {
 protected:
  // The component is looked up again once the scene is loaded, because the pointer used while
  // building is local to the lambda. The reference is good for as long as that scene is.
  AIPatrol& build(std::vector<Vec3> points, float speed) {
    load([points, speed](Scene& s) {
      Object& route = s.addRoot("Route");
      Object& walker = s.addRoot("Walker");
      walker.setLocalPosition({50, 0, 50});
      auto* patrol = walker.addComponent<AIPatrol>();
      patrol->agentSpeed = speed;
      for (size_t i = 0; i < points.size(); ++i) {
        Object& p = route.addChild(std::string("P").append(std::to_string(i)));
        p.setLocalPosition(points[i]);
        // The order in this list is the walking order, so the points have to be pushed in the
        // order given.
        patrol->Points.push_back(Ref<Object>(&p));
      }
    });
    return *find("Walker").getComponent<AIPatrol>();
  }
  Vec3 where() { return find("Walker").position(); }
};

TEST_F(PatrolTest, StartsOnTheFirstPointAndWaitsATenthOfASecond) {
  AIPatrol& patrol = build({{0, 0, 0}, {1, 0, 0}}, 2.f);
  frames(1);
  EXPECT_EQ(where(), Vec3(0, 0, 0));
  // One frame plus 0.06 s stays below the tenth of a second; the second 0.06 s below goes past it.
  runFor(0.06f);
  EXPECT_EQ(patrol.destPoint, 0);
  EXPECT_EQ(where(), Vec3(0, 0, 0));
  runFor(0.06f);
  // Standing on the first point, it heads for the second at once.
  EXPECT_EQ(patrol.destPoint, 1);
  EXPECT_EQ(patrol.agentDestination, Vec3(1, 0, 0));
  frames(2);
  EXPECT_GT(where().x, 0.f);
}

TEST_F(PatrolTest, WalksTheRouteOnceInOrderAtItsSpeed) {
  AIPatrol& patrol = build({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}}, 2.f);
  // Long enough to get through the wait of 0.1 s but not to the corner, so the single frame
  // measured next is a plain step along the first leg.
  runFor(0.2f);
  ASSERT_EQ(patrol.destPoint, 1);
  float x = where().x;
  frames(1);
  EXPECT_NEAR(where().x - x, 0.04f, 1e-5f);  // 2 units/s x 0.02 s, straight along +X
  EXPECT_FLOAT_EQ(where().z, 0.f);
  // 0.6 s at 2 units/s is 1.2 units: more than what is left of the first leg, less than the rest
  // of the route, so the walker is caught on the second leg.
  runFor(0.6f);  // within 0.1 of the corner it turns toward the last point
  EXPECT_EQ(patrol.destPoint, 2);
  EXPECT_GT(where().z, 0.f);
  runFor(1.f);
  EXPECT_TRUE(patrol.isReach);
  EXPECT_EQ(patrol.agentSpeed, 0.f);
  // A point counts as reached from a short distance away, so the walker may stop just before it
  // and only the distance can be compared.
  EXPECT_LT(glm::distance(where(), Vec3(1, 0, 1)), AIPatrol::kArrived);
  Vec3 end = where();
  runFor(2.f);
  // Compared exactly: once the route is done even a tiny drift would be an error.
  EXPECT_EQ(where(), end);  // no loop back to the first point
}

TEST_F(PatrolTest, AShortLastStepLandsExactlyOnThePoint) {
  // 10 units/s: 0.2 per frame; from 0.8 the last 0.15 is walked in one step.
  AIPatrol& patrol = build({{0, 0, 0}, {0.95f, 0, 0}}, 10.f);
  runFor(0.5f);
  // At 0.8 the gap of 0.15 is still outside the arrival distance of 0.1, so another step is taken.
  // A full step of 0.2 would end at 1.0; the exact match shows that the step is cut to the gap.
  EXPECT_EQ(where(), Vec3(0.95f, 0, 0));
  EXPECT_TRUE(patrol.isReach);
}

TEST_F(PatrolTest, HoldsWhileStoppedAndResumesTowardTheSameDestination) {
  AIPatrol& patrol = build({{0, 0, 0}, {2, 0, 0}}, 2.f);
  // The 2 units take a second to walk, so after 0.3 s, wait included, the walker is between the
  // two points when it is stopped.
  runFor(0.3f);
  patrol.isStop = true;
  Vec3 held = where();
  // Without the stop, 2 s would be enough to finish the route, so standing still here is due to
  // the flag alone.
  runFor(2.f);
  EXPECT_EQ(where(), held);
  EXPECT_FALSE(patrol.isReach);
  EXPECT_EQ(patrol.destPoint, 1);
  patrol.isStop = false;
  runFor(2.f);
  EXPECT_TRUE(patrol.isReach);
  EXPECT_LT(glm::distance(where(), Vec3(2, 0, 0)), AIPatrol::kArrived);
}

// The first point is also the last: after the starting wait there is no next destination, and the
// patrol goes straight to its finished state with the speed at zero.
TEST_F(PatrolTest, OnePointRouteEndsAtOnce) {
  AIPatrol& patrol = build({{3, 0, 4}}, 2.f);
  runFor(0.2f);
  EXPECT_EQ(where(), Vec3(3, 0, 4));
  EXPECT_TRUE(patrol.isReach);
  EXPECT_EQ(patrol.agentSpeed, 0.f);
}

// No scene is needed, since validate only looks at the component. A text that is not empty is the
// refusal.
TEST_F(PatrolTest, AnEmptyRouteIsRefused) {
  AIPatrol patrol;
  EXPECT_NE(patrol.validate(), "");
}

// The controller sits on the child Floor and the Animator on its parent Lift. A disabled Animator
// is a lift at rest, and enabling it is what sets the lift going.
class LiftTest : public test::SceneFixture {
 protected:
  void SetUp() override {
    load([](Scene& s) {
      Object& lift = s.addRoot("Lift");
      lift.addComponent<Animator>()->setEnabled(false);
      Object& floor = lift.addChild("Floor");
      floor.addComponent<BoxCollider>()->isTrigger = true;
      floor.addComponent<Lift_Controller>();
      Object& car = s.addRoot("Car");
      car.setTag("Player");
      car.addComponent<BoxCollider>();
      s.addRoot("Crate").addComponent<BoxCollider>();
    });
    frames(1);
  }
  // Calls the handler directly instead of moving colliders into each other, so where the objects
  // stand does not matter.
  void enter(const char* who) {
    find("Lift/Floor").getComponent<Lift_Controller>()->onTriggerEnter(*find(who).getComponent<BoxCollider>());
  }
  bool running() { return find("Lift").getComponent<Animator>()->enabled(); }
};

TEST_F(LiftTest, StartsOnlyForThePlayersCarAndKeepsRunning) {
  enter("Crate");
  EXPECT_FALSE(running());
  enter("Car");
  EXPECT_TRUE(running());
  // Leaving and entering again must neither stop the lift nor toggle it, which a handler that
  // flips the flag would do.
  find("Lift/Floor").getComponent<Lift_Controller>()->onTriggerExit(*find("Car").getComponent<BoxCollider>());
  enter("Car");
  frames(5);
  EXPECT_TRUE(running());
}

TEST(FinishMarker, ScrollsWithTheGameClockOnItsOwnMaterial) {
  CodeSceneSource scenes;
  Engine engine;
  engine.setSceneSource(&scenes);
  // Filled in when the scene function runs, hence the capture by reference. It only observes: the
  // scene owns the material after addAsset.
  Material* shared = nullptr;
  scenes.add("Finish", [&shared](Scene& s) {
    auto m = std::make_unique<Material>();
    // The raw pointer has to be taken before the move, which leaves the unique_ptr empty.
    shared = m.get();
    s.addAsset(std::move(m));
    Object& marker = s.addRoot("Marker");
    marker.addComponent<Renderer>()->setSharedMaterial(shared);
    marker.addComponent<finish_cylendeer>();
    s.addRoot("Other").addComponent<Renderer>()->setSharedMaterial(shared);
  });
  ASSERT_TRUE(engine.loadSceneNow("Finish"));
  // 60 frames of 1/30 s make 2 s of game time. The offset of 1 expected below is therefore half a
  // texture per second.
  for (int i = 0; i < 60; ++i) engine.runFrame(2.f / 60.f);
  ASSERT_NEAR(engine.time().time(), 2.0, 1e-4);
  const Material* drawn = engine.activeScene()->find("Marker")->getComponent<Renderer>()->drawnMaterial();
  ASSERT_NE(drawn, shared);
  EXPECT_NEAR(drawn->mainTextureOffset.x, 1.f, 1e-3f);
  EXPECT_FLOAT_EQ(drawn->mainTextureOffset.y, 60.f);
  EXPECT_EQ(shared->mainTextureOffset, Vec2(0.f));
  // The second renderer still draws the shared material, so scrolling one marker does not move the
  // texture of others that use it.
  EXPECT_EQ(engine.activeScene()->find("Other")->getComponent<Renderer>()->drawnMaterial(), shared);
}

class ChainLinkTest : public test::SceneFixture {
 protected:
  void SetUp() override {
    load([](Scene& s) {
      Object& next = s.addRoot("Next");
      next.setActive(false);
      Object& link = s.addRoot("Link");
      link.addComponent<BoxCollider>()->isTrigger = true;
      link.addComponent<checkpointcollect>()->NextCheckPoint = Ref<Object>(&next);
      Object& car = s.addRoot("Car");
      car.setTag("Player");
      car.addComponent<BoxCollider>();
      s.addRoot("Walker").addComponent<BoxCollider>();
    });
    frames(1);
    link = Ref<Object>(&find("Link"));
  }
  void enter(const char* who) {
    link->getComponent<checkpointcollect>()->onTriggerEnter(*find(who).getComponent<BoxCollider>());
  }
  // Turns false as soon as the object is destroyed, which lets a test see the removal before the
  // frame ends.
  Ref<Object> link;
};

TEST_F(ChainLinkTest, PassingItShowsTheNextLinkAndRemovesIt) {
  // Fetched before the car enters, because afterwards the reference is empty and can no longer be
  // followed.
  BoxCollider* box = link->getComponent<BoxCollider>();
  enter("Car");
  EXPECT_FALSE(box->enabled());
  EXPECT_TRUE(find("Next").activeSelf());
  EXPECT_FALSE(link);
  // The reference empties at once, but the scene is asked for the object only after a frame has
  // run.
  frames(1);
  EXPECT_EQ(scene().find("Link"), nullptr);
}

TEST_F(ChainLinkTest, OthersPassThroughWithoutEffect) {
  enter("Walker");
  EXPECT_TRUE(link);
  EXPECT_FALSE(find("Next").activeSelf());
}

}  // namespace
}  // namespace bl
