// The car's damage in both modes: health lost per knock, the bar, the
// caution sign, smoke and fire, and the failure once the health is gone.
#include <gtest/gtest.h>

#include <functional>

#include "kit/OutcomeProbe.h"
#include "kit/SceneFixture.h"
#include "level/HitCaution.h"
#include "level/hitcausoin2.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"

namespace bl {
namespace {

// Lets one test body run against both damage components. The factory returns their common base,
// through which build fills in the fields.
struct Mode {
  const char* name;
  std::function<VehicleDamage*(Object&)> addDamage;
};
// Some tests pick a mode by its index, so the order of the entries matters.
const Mode kModes[] = {
    {"mode 1", [](Object& o) -> VehicleDamage* { return o.addComponent<HitCaution>(); }},
    {"mode 2", [](Object& o) -> VehicleDamage* { return o.addComponent<hitcausoin2>(); }},
};

class VehicleDamageTest : public test::SceneFixture {
 protected:
  // May be called several times in one test: each call loads a fresh scene with full state and
  // renews the two pointers below. The defaults, 100 health and 25 per hit, make the fourth hit
  // the last.
  void build(const Mode& mode, float health = 100.f, float rate = 25.f) {
    load([&, health, rate](Scene& s) {
      s.addRoot("Outcome").addComponent<test::OutcomeProbe>();
      Object& canvas = s.addRoot("Canvas");
      Object& caution = canvas.addChild("Caution");
      caution.setActive(false);
      canvas.addChild("Health").addComponent<Image>();
      Object& car = s.addRoot("Car");
      car.setTag("Player");
      // Smoke and Fire are left active here, unlike the caution sign, so that hiding them is up to
      // the component itself.
      Object& smoke = car.addChild("Smoke");
      Object& fire = car.addChild("Fire");
      VehicleDamage* d = mode.addDamage(car);
      d->CautionImg = Ref<Object>(&caution);
      d->HealthImg = Ref<Object>(&find2(s, "Canvas/Health"));
      d->PlayerHealth = health;
      d->DmgRate = rate;
      // The order counts: smoke comes first, fire second.
      d->SmokeFire = {Ref<Object>(&smoke), Ref<Object>(&fire)};
      s.addRoot("Wall").addComponent<BoxCollider>();
      s.addRoot("Road").setTag("Ground");
      s.addRoot("Cone").setTag("Props");
    });
    outcome = find("Outcome").getComponent<test::OutcomeProbe>();
    // Looked up by the base class, which finds the component of either mode.
    damage = find("Car").getComponent<VehicleDamage>();
    frames(1);
  }
  // Searches the scene that is still being built, and needs a path that exists, as the result is
  // dereferenced without a check.
  static Object& find2(Scene& s, const char* path) { return *s.find(path); }
  // Hands the component a collision made by hand, with only the other object filled in, so a hit
  // happens at once and without physics.
  void hit(const char* what) {
    Collision c;
    c.other = &find(what);
    damage->onCollisionEnter(c);
  }
  float bar() { return find("Canvas/Health").getComponent<Image>()->fillAmount(); }
  bool shown(const char* path) { return find(path).activeSelf(); }
  bool failed() { return outcome->failed(); }

  test::OutcomeProbe* outcome = nullptr;
  VehicleDamage* damage = nullptr;
};

TEST_F(VehicleDamageTest, SetUpShowsTheHealthAndHidesTheEffects) {
  build(kModes[0], 60.f);
  // The bar shows health as a share of 100: 60 gives 0.6.
  EXPECT_NEAR(bar(), 0.6f, 1e-6f);
  EXPECT_FALSE(shown("Car/Smoke"));
  EXPECT_FALSE(shown("Car/Fire"));
}

TEST_F(VehicleDamageTest, FourHitsFromFullHealth) {
  struct After {
    float bar;
    bool smoke, fire, failed;  // one second after the hit
  } table[] = {
      {0.75f, false, false, false}, {0.5f, false, false, false}, {0.25f, true, false, false}, {0.f, true, true, true}};
  for (const Mode& mode : kModes) {
    build(mode);
    for (auto& row : table) {
      // By the fourth hit the smoke is already there from the third, so the check during the wait
      // is for no change, not for no smoke.
      bool smokeBefore = shown("Car/Smoke");
      hit("Wall");
      EXPECT_NEAR(bar(), row.bar, 1e-6f) << mode.name;
      EXPECT_TRUE(shown("Canvas/Caution")) << mode.name;
      // 0.96 s and then 0.06 s lie on either side of the one-second mark, with room for the length
      // of a frame.
      runFor(0.96f);  // effects and failure wait for the end of the second
      EXPECT_EQ(shown("Car/Smoke"), smokeBefore) << mode.name;
      EXPECT_FALSE(failed()) << mode.name;
      runFor(0.06f);
      EXPECT_FALSE(shown("Canvas/Caution")) << mode.name;
      EXPECT_EQ(shown("Car/Smoke"), row.smoke) << mode.name << " bar " << row.bar;
      EXPECT_EQ(shown("Car/Fire"), row.fire) << mode.name << " bar " << row.bar;
      EXPECT_EQ(failed(), row.failed) << mode.name << " bar " << row.bar;
      // Lets another second pass so that nothing started by this hit can still be running when the
      // next one comes.
      runFor(1.f);
    }
  }
}

TEST_F(VehicleDamageTest, ThresholdsAreStrict) {
  // 75 leaves exactly 50, which does not smoke yet. 45 leaves 20, enough for smoke but not for
  // fire. 25 leaves exactly 0, which already fails the level, and 10 is less than one hit costs,
  // with the same result.
  struct Case {
    float startHealth;  // one hit of 25 leaves 25 less
    bool smoke, fire, failed;
  } cases[] = {
      {75.f, false, false, false}, {45.f, true, false, false}, {25.f, true, true, true}, {10.f, true, true, true}};
  for (auto& c : cases) {
    build(kModes[0], c.startHealth);
    hit("Wall");
    runFor(1.1f);
    EXPECT_EQ(shown("Car/Smoke"), c.smoke) << c.startHealth;
    EXPECT_EQ(shown("Car/Fire"), c.fire) << c.startHealth;
    EXPECT_EQ(failed(), c.failed) << c.startHealth;
  }
}

// Only the tag of the other object decides. No time passes between these hits, so the health is
// taken in the handler itself and not after the one-second wait.
TEST_F(VehicleDamageTest, GroundCostsNothingAnythingElseCosts) {
  build(kModes[0]);
  hit("Road");
  EXPECT_FLOAT_EQ(damage->PlayerHealth, 100.f);
  EXPECT_FALSE(shown("Canvas/Caution"));
  hit("Cone");
  EXPECT_FLOAT_EQ(damage->PlayerHealth, 75.f);
  hit("Wall");  // untagged
  EXPECT_FLOAT_EQ(damage->PlayerHealth, 50.f);
}

TEST_F(VehicleDamageTest, TwoHitsHalfASecondApartHideTheSignAfterTheFirstRun) {
  build(kModes[0]);
  hit("Wall");
  runFor(0.5f);
  hit("Wall");
  // 0.96 s after the first hit: the sign is still up, and the second hit has not started its
  // second anew.
  runFor(0.46f);
  EXPECT_TRUE(shown("Canvas/Caution"));
  runFor(0.06f);  // one second after the first hit, 0.5 s after the second
  EXPECT_FALSE(shown("Canvas/Caution"));
  EXPECT_FLOAT_EQ(damage->PlayerHealth, 50.f);
}

TEST_F(VehicleDamageTest, HitsRunOnGameTime) {
  // With 25 health a single hit is fatal, so the failure is certain to come once the clock runs.
  build(kModes[0], 25.f);
  hit("Wall");
  // Frames go on while game time stands still, so neither the sign nor the failure moves on,
  // however many frames pass.
  engine.time().setTimeScale(0.f);
  runFor(3.f);
  EXPECT_TRUE(shown("Canvas/Caution"));
  EXPECT_FALSE(failed());
  engine.time().setTimeScale(1.f);
  runFor(1.1f);
  EXPECT_TRUE(failed());
}

TEST_F(VehicleDamageTest, ACrashAfterParkingDoesNotFailTheWonLevel) {
  build(kModes[1], 25.f);
  // Has to come before the hit: the case is a fatal knock on a level that is already won.
  outcome->complete();  // as the bay reports it
  hit("Wall");
  runFor(1.1f);
  EXPECT_TRUE(outcome->completed());
  // The count is checked as well, so a failure reported after the win would show even if the level
  // still read as completed.
  EXPECT_EQ(outcome->failures, 0);
}

// None of the references is assigned, so validate has to answer with a message.
TEST_F(VehicleDamageTest, ACarWithoutBothEffectsIsRefused) {
  HitCaution damage;
  EXPECT_NE(damage.validate(), "");
}

// Through the physics: the car dropped on the ground and then driven into
// a wall.
TEST_F(VehicleDamageTest, TheGroundIsFreeAWallIsNot) {
  load([](Scene& s) {
    Object& canvas = s.addRoot("Canvas");
    canvas.addChild("Caution").setActive(false);
    canvas.addChild("Health").addComponent<Image>();
    Object& ground = s.addRoot("Road");
    ground.setTag("Ground");
    ground.addComponent<BoxCollider>()->size = Vec3(100, 1, 100);
    Object& wall = s.addRoot("Wall");
    wall.setLocalPosition({0, 2, 6});
    wall.addComponent<BoxCollider>()->size = Vec3(10, 4, 1);
    Object& car = s.addRoot("Car");
    car.setTag("Player");
    // The ground's top is at 0.5 and the car's underside at 1.0, so it really drops half a unit
    // and lands with a collision.
    car.setLocalPosition({0, 1.5f, 0});
    car.addComponent<Rigidbody>()->mass = 1000.f;
    car.addComponent<BoxCollider>()->size = Vec3(1.8f, 1.f, 4.f);
    auto* d = car.addComponent<HitCaution>();
    d->CautionImg = Ref<Object>(s.find("Canvas/Caution"));
    d->HealthImg = Ref<Object>(s.find("Canvas/Health"));
    // A rate of 10 makes the number of counted knocks easy to read from the health.
    d->DmgRate = 10.f;
    d->SmokeFire = {Ref<Object>(&car.addChild("Smoke")), Ref<Object>(&car.addChild("Fire"))};
  });
  auto* d = find("Car").getComponent<HitCaution>();
  runFor(2.f);  // falls and settles on the ground
  EXPECT_FLOAT_EQ(d->PlayerHealth, 100.f);
  // The car's front is at z = 2 and the wall's near face at 5.5. At 8 units/s the gap of 3.5 takes
  // about 0.44 s, well within the second that follows.
  find("Car").getComponent<Rigidbody>()->setVelocity(Vec3(0, 0, 8));
  runFor(1.f);
  // One knock and no more: staying in touch with the wall, or with the ground, for the rest of the
  // second must not cost again.
  EXPECT_FLOAT_EQ(d->PlayerHealth, 90.f);
}

}  // namespace
}  // namespace bl
