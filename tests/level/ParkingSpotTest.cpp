// The parking bay through the real trigger volumes and physics: lined up
// within 5 degrees and within MinDist of the centre completes the level
// once; the indicator fill; the turn-around prompt for cars entering
// backwards; only the player's car counts.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "kit/OutcomeProbe.h"
#include "kit/SceneFixture.h"
#include "level/ParkingSpotTrigger.h"
#include "level/parkingspot2.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"

namespace bl {
namespace {

// A car yawed by `degrees` whose forward axis the bay measures at least
// `degrees`: a rotation built from exactly 5 degrees measures 4.99998
// (float rounding), so the boundary rows search the first yaw that reaches
// the value.
Quat yawMeasuredAtLeast(float degrees) {
  float radians = glm::radians(degrees) - 1e-5f;
  for (int i = 0; i < 100000; ++i, radians = std::nextafter(radians, 10.f)) {
    Quat q = glm::angleAxis(radians, kUp);
    if (ParkingSpot::angleBetween(q * kForward, kForward) >= degrees) return q;
  }
  ADD_FAILURE() << "no yaw measures " << degrees;
  return Quat(1, 0, 0, 0);
}

struct Mode {
  const char* name;
  std::function<ParkingSpot*(Object&)> addSpot;
};
const Mode kModes[] = {
    {"mode 1", [](Object& o) -> ParkingSpot* { return o.addComponent<ParkingSpotTrigger>(); }},
    {"mode 2", [](Object& o) -> ParkingSpot* { return o.addComponent<parkingspot2>(); }},
};

class ParkingSpotTest : public test::SceneFixture {
 protected:
  // The bay at the origin facing +Z, a 20 x 4 x 20 volume, MinDist 1.5; the
  // car (or a crate) at `carPos` turned by `carRot`.
  void build(const Mode& mode, Vec3 carPos, Quat carRot, const char* carTag = "Player", float minDist = 1.5f) {
    load([&, carPos, carRot, carTag, minDist](Scene& s) {
      s.addRoot("Outcome").addComponent<test::OutcomeProbe>();
      Object& canvas = s.addRoot("Canvas");
      Object& frame = canvas.addChild("Frame");
      Object& fill = frame.addChild("Fill");
      auto* img = fill.addComponent<Image>();
      img->setFillAmount(0.3f);
      Object& prompt = canvas.addChild("TurnAround");
      prompt.setActive(false);
      Object& spot = s.addRoot("Spot");
      auto* box = spot.addComponent<BoxCollider>();
      box->isTrigger = true;
      box->size = Vec3(20, 4, 20);
      ParkingSpot* p = mode.addSpot(spot);
      p->MinDist = minDist;
      p->FillImg = Ref<Image>(img);
      p->TurnAroundText = Ref<Object>(&prompt);
      Object& car = s.addRoot("Car");
      car.setTag(carTag);
      car.setLocalPosition(carPos);
      car.setLocalRotation(carRot);
      // Kinematic: the car stays exactly where the case puts it.
      car.addComponent<Rigidbody>()->setKinematic(true);
      car.addComponent<BoxCollider>()->size = Vec3(1.8f, 1.2f, 4.f);
    });
    outcome = find("Outcome").getComponent<test::OutcomeProbe>();
    spot = find("Spot").getComponent<ParkingSpot>();
    frames(1);
  }
  float fill() { return find("Canvas/Frame/Fill").getComponent<Image>()->fillAmount(); }
  bool indicatorShown() { return find("Canvas/Frame").activeSelf(); }
  bool prompt() { return find("Canvas/TurnAround").activeSelf(); }
  int ignoredReports() {
    int n = 0;
    for (auto& line : engine.system().lines()) n += line.find("ignored") != std::string::npos;
    return n;
  }

  test::OutcomeProbe* outcome = nullptr;
  ParkingSpot* spot = nullptr;
};

TEST(ParkingAngle, MeasuresAsTheBaysWereTuned) {
  struct Case {
    Vec3 from, to;
    float degrees;
  } cases[] = {
      {{0, 0, 1}, {0, 0, 1}, 0.f}, {{0, 0, 1}, {1, 0, 0}, 90.f}, {{0, 0, 2}, {0, 0, -3}, 180.f},
      {{0, 0, 0}, {0, 0, 1}, 0.f}, {{1, 0, 1}, {0, 0, 5}, 45.f}, {{1e-16f, 0, 0}, {0, 0, 1}, 0.f},
  };
  for (auto& c : cases) EXPECT_NEAR(ParkingSpot::angleBetween(c.from, c.to), c.degrees, 1e-3f);
  // The float/double mix of the measure: a 5-degree turn reads just under 5.
  Quat five = glm::angleAxis(glm::radians(5.f), kUp);
  EXPECT_LT(ParkingSpot::angleBetween(five * kForward, kForward), 5.f);
}

TEST_F(ParkingSpotTest, EntryPoseTable) {
  struct Case {
    const char* what;
    Quat rotation;
    float distance;  // along +X from the centre
    bool completes;
  } cases[] = {
      {"4.9 deg at MinDist", glm::angleAxis(glm::radians(4.9f), kUp), 1.5f, true},
      {"4.9 deg inside", glm::angleAxis(glm::radians(4.9f), kUp), 0.5f, true},
      {"5 deg at MinDist", yawMeasuredAtLeast(5.f), 1.5f, false},
      {"5.1 deg at MinDist", glm::angleAxis(glm::radians(5.1f), kUp), 1.5f, false},
      {"aligned just past MinDist", Quat(1, 0, 0, 0), 1.6f, false},
      {"aligned at the centre", Quat(1, 0, 0, 0), 0.f, true},
      {"facing the wrong way at the centre", glm::angleAxis(glm::radians(180.f), kUp), 0.f, false},
  };
  for (const Mode& mode : kModes)
    for (auto& c : cases) {
      build(mode, Vec3(c.distance, 0, 0), c.rotation);
      frames(3);
      EXPECT_EQ(spot->Comp, c.completes) << mode.name << ": " << c.what;
      EXPECT_EQ(outcome->completed(), c.completes) << mode.name << ": " << c.what;
      EXPECT_TRUE(spot->isTriggered) << mode.name << ": " << c.what;
      if (!c.completes && c.distance > 1.f) {
        bool aligned = ParkingSpot::angleBetween(find("Car").forward(), kForward) < 5.f;
        EXPECT_EQ(indicatorShown(), aligned) << mode.name << ": " << c.what;
        if (!aligned) {
          EXPECT_EQ(fill(), 1.f) << mode.name << ": " << c.what;
        }
      }
    }
}

TEST_F(ParkingSpotTest, CompletesAtMostOnce) {
  for (const Mode& mode : kModes) {
    build(mode, Vec3(0.5f, 0, 0), Quat(1, 0, 0, 0));
    frames(50);
    EXPECT_TRUE(spot->Comp) << mode.name;
    EXPECT_EQ(outcome->completions, 1) << mode.name;
    // A second report would be logged by the level outcome as ignored.
    EXPECT_EQ(ignoredReports(), 0) << mode.name;
  }
}

TEST_F(ParkingSpotTest, IndicatorFillFollowsTheDistance) {
  build(kModes[0], Vec3(7.f, 0, 0), Quat(1, 0, 0, 0), "Player", 1.f);
  EXPECT_EQ(fill(), 1.f);  // set up full and hidden
  struct Step {
    Vec3 position;
    float yaw;
    bool shown;
    float fill;
  } steps[] = {
      {{7.f, 0, 0}, 0.f, true, 1.f},     // lined up but 5 or more away: shown, unchanged
      {{4.f, 0, 0}, 0.f, true, 0.8f},    // d / 5
      {{5.f, 0, 0}, 0.f, true, 0.8f},    // exactly 5: keeps the last value
      {{0, 0, 2.5f}, 0.f, true, 0.5f},   // any direction counts
      {{0, 0, 2.5f}, 10.f, false, 1.f},  // turned away: hidden and refilled
      {{3.f, 0, 0}, 0.f, true, 0.6f},    // the next lined-up step sets it again
  };
  for (auto& step : steps) {
    find("Car").setPosition(step.position);
    find("Car").setRotation(glm::angleAxis(glm::radians(step.yaw), kUp));
    frames(3);
    EXPECT_EQ(indicatorShown(), step.shown) << step.position.x << "," << step.position.z << " yaw " << step.yaw;
    EXPECT_NEAR(fill(), step.fill, 1e-5f) << step.position.x << "," << step.position.z << " yaw " << step.yaw;
  }
  EXPECT_FALSE(spot->Comp);
}

TEST_F(ParkingSpotTest, MinDistOfFiveOrMoreStillNeedsLessThanFive) {
  build(kModes[0], Vec3(5.f, 0, 0), Quat(1, 0, 0, 0), "Player", 8.f);
  frames(3);
  EXPECT_FALSE(spot->Comp);
  find("Car").setPosition(Vec3(4.9f, 0, 0));
  frames(3);
  EXPECT_TRUE(spot->Comp);
}

TEST(ParkingSpotFields, ABayWithoutItsIndicatorOrPromptIsRefused) {
  // The loader refuses a scene whose bay lacks a required field.
  struct Case {
    const char* className;
    const char* field;
  } cases[] = {{"ParkingSpotTrigger", "FillImg"},
               {"ParkingSpotTrigger", "TurnAroundText"},
               {"parkingspot2", "FillImg2"},
               {"parkingspot2", "TurnAroundText2"}};
  for (const Case& c : cases) {
    const ClassInfo* info = Registry::global().find(c.className);
    ASSERT_NE(info, nullptr) << c.className;
    const FieldInfo* field = info->findField(c.field);
    ASSERT_NE(field, nullptr) << c.className << "." << c.field;
    EXPECT_TRUE(field->required) << c.className << "." << c.field;
  }
}

TEST_F(ParkingSpotTest, OnlyThePlayersCarParks) {
  // A crate or a walker resting lined up in the bay must not win the level.
  build(kModes[0], Vec3(0, 0, 0), Quat(1, 0, 0, 0), "Untagged");
  frames(10);
  EXPECT_FALSE(spot->Comp);
  EXPECT_FALSE(spot->isTriggered);
  EXPECT_EQ(outcome->outcome(), LevelOutcome::Outcome::None);
  EXPECT_FALSE(indicatorShown());
}

TEST_F(ParkingSpotTest, LeavingHidesTheIndicatorButKeepsItsFill) {
  build(kModes[0], Vec3(4.f, 0, 0), Quat(1, 0, 0, 0));
  frames(3);
  ASSERT_TRUE(indicatorShown());
  find("Car").setPosition(Vec3(40.f, 0, 0));
  frames(3);
  EXPECT_FALSE(spot->isTriggered);
  EXPECT_FALSE(indicatorShown());
  EXPECT_NEAR(fill(), 0.8f, 1e-5f);
}

TEST_F(ParkingSpotTest, BackwardsEntryRaisesThePromptForTwoSeconds) {
  struct Case {
    float yaw;
    bool prompt;
  } cases[] = {{100.f, false}, {100.1f, true}, {180.f, true}, {30.f, false}};
  for (auto& c : cases) {
    build(kModes[0], Vec3(3, 0, 0), glm::angleAxis(glm::radians(c.yaw), kUp));
    frames(1);
    EXPECT_EQ(prompt(), c.prompt) << c.yaw;
    runFor(1.9f);
    EXPECT_EQ(prompt(), c.prompt) << c.yaw;
    runFor(0.2f);
    EXPECT_FALSE(prompt()) << c.yaw;
  }
}

TEST_F(ParkingSpotTest, APauseLengthensThePrompt) {
  build(kModes[0], Vec3(3, 0, 0), glm::angleAxis(glm::radians(180.f), kUp));
  frames(1);
  ASSERT_TRUE(prompt());
  engine.time().setTimeScale(0.f);
  runFor(5.f);
  EXPECT_TRUE(prompt());
  engine.time().setTimeScale(1.f);
  runFor(2.1f);
  EXPECT_FALSE(prompt());
}

}  // namespace
}  // namespace bl
