// The barrier gate's ticket cut-scene with a driven clock: its steps in
// order, played once, and the time-out for an attendant who cannot reach
// the car.
#include <gtest/gtest.h>

#include <string>

#include "level/BarrierTrigger.h"
#include "kit/SceneFixture.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavGraph.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace bl {
namespace {

class BarrierTriggerTest : public test::SceneFixture {
 protected:
  // The attendant stands `attendantFromDoor` units from the car's door, on
  // a walkway along the X axis (or, when `reachable` is false, with the
  // walkway far off, so no path leads to the door).
  void build(float attendantFromDoor, bool reachable = true) {
    load([attendantFromDoor, reachable](Scene& s) {
      auto* walkway = s.addRoot("Walkway").addComponent<NavGraph>();
      float z = reachable ? 0.f : 60.f;
      walkway->nodes = {Vec3(-5, 0, z), Vec3(20, 0, z)};
      walkway->edges = {{0, 1}};
      walkway->rebuild();
      Object& canvas = s.addRoot("Canvas");
      Object& controls = canvas.addChild("Controls");
      Object& fade = canvas.addChild("Fade");
      fade.setActive(false);
      Object& man = s.addRoot("ParkingMan");
      man.setLocalPosition({2.f + attendantFromDoor, 0, 0});
      man.addComponent<NavAgent>();
      auto* walk = man.addComponent<Animator>();
      walk->parameters = {{"Ticket", false}};
      walk->rebuild();
      Object& barrier = s.addRoot("Barrier");
      barrier.addComponent<Animator>()->setEnabled(false);
      Object& gate = s.addRoot("Gate");
      gate.setLocalPosition({0, 0, 40});  // the tests drive the entries themselves
      gate.addComponent<BoxCollider>()->isTrigger = true;
      auto* b = gate.addComponent<BarrierTrigger>();
      b->Controls = Ref<Object>(&controls);
      b->ParkingMan = Ref<Object>(&man);
      b->FadeImg = Ref<Object>(&fade);
      b->barrier = Ref<Object>(&barrier);
      Object& car = s.addRoot("Car");
      car.setTag("Player");
      car.addComponent<Rigidbody>()->useGravity = false;
      car.addComponent<BoxCollider>();
      car.addChild("CarDoor").setLocalPosition({2, 0, 0});
      Object& walker = s.addRoot("Walker");
      walker.addComponent<BoxCollider>();
    });
    frames(1);
    barrier = find("Gate").getComponent<BarrierTrigger>();
  }
  void enter(const char* who) { barrier->onTriggerEnter(*find(who).getComponent<BoxCollider>()); }
  bool held() { return find("Car").getComponent<Rigidbody>()->isKinematic(); }
  bool shown(const char* path) { return find(path).activeSelf(); }
  bool ticket() { return find("ParkingMan").getComponent<Animator>()->getBool("Ticket"); }
  bool opening() { return find("Barrier").getComponent<Animator>()->enabled(); }
  int distanceLines() {
    int n = 0;
    for (auto& line : engine.system().lines()) n += line.rfind("****distance is ", 0) == 0;
    return n;
  }

  // The cut-scene after the attendant's walk: the steps in order, t seconds
  // after the walk ended.
  void expectRestOfTheCutScene() {
    EXPECT_EQ(distanceLines(), 1);
    EXPECT_TRUE(ticket());
    EXPECT_TRUE(held());
    runFor(2.96f);
    EXPECT_TRUE(held());
    EXPECT_FALSE(opening());
    runFor(0.06f);  // 3 s: the car is released before the barrier opens, the screen fades
    EXPECT_FALSE(held());
    EXPECT_TRUE(opening());
    EXPECT_TRUE(shown("Canvas/Fade"));
    EXPECT_FALSE(shown("Canvas/Controls"));
    runFor(2.f);  // 5 s: the attendant goes
    EXPECT_FALSE(shown("ParkingMan"));
    EXPECT_TRUE(shown("Canvas/Fade"));
    EXPECT_FALSE(shown("Canvas/Controls"));
    runFor(1.f);  // 6 s: the controls come back last
    EXPECT_FALSE(shown("Canvas/Fade"));
    EXPECT_TRUE(shown("Canvas/Controls"));
    EXPECT_EQ(distanceLines(), 1);
  }

  BarrierTrigger* barrier = nullptr;
};

TEST_F(BarrierTriggerTest, ReadyWithTheAttendantHidden) {
  build(0.2f);
  EXPECT_TRUE(barrier->taketicket);
  EXPECT_FALSE(shown("ParkingMan"));
  EXPECT_EQ(barrier->NavAgent.get(), find("ParkingMan").getComponent<NavAgent>());
}

TEST_F(BarrierTriggerTest, AttendantAtTheDoorHandsTheTicketAtOnce) {
  build(0.2f);
  enter("Car");
  // Held with the controls hidden while the attendant comes.
  EXPECT_FALSE(barrier->taketicket);
  EXPECT_TRUE(held());
  EXPECT_FALSE(shown("Canvas/Controls"));
  EXPECT_TRUE(shown("ParkingMan"));
  EXPECT_EQ(barrier->CarDoor.get(), &find("Car/CarDoor"));
  frames(1);
  expectRestOfTheCutScene();
}

TEST_F(BarrierTriggerTest, TheAttendantWalksToTheDoorFirst) {
  build(6.f);  // 6 units at 1.5 units per second
  enter("Car");
  runFor(3.f);
  EXPECT_FALSE(ticket());
  EXPECT_LT(find("ParkingMan").position().x, 5.f);
  EXPECT_GT(find("ParkingMan").position().x, 2.5f);
  while (!ticket() && engine.time().time() < 8.0) frames(1);
  EXPECT_NEAR(find("ParkingMan").position().x, 2.f, 0.6f);
  expectRestOfTheCutScene();
}

TEST_F(BarrierTriggerTest, AnAttendantWhoCannotArriveGivesUpAfterTenSeconds) {
  build(6.f, /*reachable=*/false);
  enter("Car");
  runFor(9.9f);
  EXPECT_TRUE(held());
  EXPECT_FALSE(ticket());
  EXPECT_EQ(distanceLines(), 0);
  runFor(0.12f);
  expectRestOfTheCutScene();
}

TEST_F(BarrierTriggerTest, OnlyTheFirstEntryOfThePlayersCarPlaysIt) {
  build(0.2f);
  enter("Walker");  // not the player's car: nothing, and not used up
  EXPECT_TRUE(barrier->taketicket);
  EXPECT_FALSE(shown("ParkingMan"));
  enter("Car");
  runFor(1.f);
  enter("Car");  // during the cut-scene
  runFor(10.f);
  enter("Car");  // after it
  runFor(10.f);
  EXPECT_EQ(distanceLines(), 1);
  EXPECT_FALSE(held());
  EXPECT_TRUE(shown("Canvas/Controls"));
  EXPECT_FALSE(shown("ParkingMan"));
}

TEST_F(BarrierTriggerTest, PausedGameHoldsTheCutScene) {
  build(0.2f);
  enter("Car");
  frames(1);
  engine.time().setTimeScale(0.f);
  runFor(10.f);
  EXPECT_TRUE(held());
  EXPECT_FALSE(shown("Canvas/Fade"));
  engine.time().setTimeScale(1.f);
  runFor(3.1f);
  EXPECT_FALSE(held());
}

}  // namespace
}  // namespace bl
