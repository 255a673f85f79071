// Effects' particles on the game clock: an emitter sends out its rate a
// second while on and its object active, they age and go at the end of
// their life, a paused game holds them, the scene's budget caps them, smoke
// stays where it was let out, dust only rises from a sideways slide, and
// the loader refuses an unknown preset.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/render/Environment.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/ParticlePresets.h"
#include "platform/render/ParticleSystem.h"

namespace bl {
namespace {

constexpr float kFrame = 1.f / 50.f;

class Particles : public ::testing::Test {
 protected:
  // A scene of one emitter object, "Source", with `preset` at `rate`.
  void load(const std::string& preset, float rate, int budget = 0) {
    scenes.add("Effects", [=](Scene& s) {
      Object& o = s.addRoot("Source");
      auto* e = o.addComponent<ParticleEmitter>();
      e->preset = preset;
      e->rate = rate;
      if (budget) s.addRoot("World").addComponent<Environment>()->particleBudget = budget;
    });
    engine.setSceneSource(&scenes);
    ASSERT_TRUE(engine.loadSceneNow("Effects"));
    source = engine.activeScene()->find("Source");
    emitter = source->getComponent<ParticleEmitter>();
  }
  void run(float seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) engine.runFrame(kFrame);
  }
  const std::vector<ParticleSystem::Particle>& alive() { return engine.system<ParticleSystem>().particles(); }

  Engine engine;
  CodeSceneSource scenes;
  Object* source = nullptr;
  ParticleEmitter* emitter = nullptr;
};

TEST_F(Particles, AnEmitterSendsOutItsRateAndTheyGoWhenTheirLifeIsOver) {
  load("fire", 40.f);
  run(0.25f);
  // 40 a second for a quarter of a second, none yet old enough to go.
  EXPECT_NEAR(static_cast<double>(alive().size()), 10.0, 1.0);
  const ParticlePreset& fire = *particlePreset("fire");
  for (const auto& p : alive()) {
    EXPECT_GE(p.life, fire.lifeMin);
    EXPECT_LE(p.life, fire.lifeMax);
    EXPECT_GT(p.velocity.y, 0.f) << "fire rises";
  }
  // Off: none come, and those out are gone once the longest life is over.
  emitter->emitting = false;
  run(0.1f);
  size_t before = alive().size();
  EXPECT_GT(before, 0u);
  run(fire.lifeMax + 0.05f);
  EXPECT_TRUE(alive().empty());
  // On again, but its object switched off: none either.
  emitter->emitting = true;
  source->setActive(false);
  run(0.5f);
  EXPECT_TRUE(alive().empty());
}

TEST_F(Particles, APausedGameHoldsItsSmokeStill) {
  load("smoke", 20.f);
  run(0.5f);
  ASSERT_FALSE(alive().empty());
  std::vector<ParticleSystem::Particle> held = alive();
  engine.time().setTimeScale(0.f);
  run(3.f);
  ASSERT_EQ(alive().size(), held.size());
  for (size_t i = 0; i < held.size(); ++i) {
    EXPECT_EQ(alive()[i].position, held[i].position);
    EXPECT_EQ(alive()[i].age, held[i].age);
  }
}

TEST_F(Particles, TheScenesBudgetCapsThem) {
  load("smoke", 500.f, 25);
  run(1.f);
  EXPECT_EQ(alive().size(), 25u);
}

TEST_F(Particles, SmokeStaysWhereItWasLetOut) {
  load("smoke", 30.f);
  // The source drives along +Z at 10 m/s: the puffs make a trail behind it.
  for (int i = 0; i < 50; ++i) {
    source->setLocalPosition(Vec3(0.f, 0.f, 10.f * kFrame * static_cast<float>(i)));
    engine.runFrame(kFrame);
  }
  float nearest = 1e9f, farthest = -1e9f;
  for (const auto& p : alive()) nearest = std::min(nearest, p.position.z), farthest = std::max(farthest, p.position.z);
  // The source is 9.8 m along now; a second's worth of puffs reach back
  // most of the way to where it started (they drift only a little with it).
  EXPECT_LT(nearest, 4.f) << "the oldest puffs stay near where they were let out";
  EXPECT_GT(farthest, 8.f);
}

struct SlideCase {
  Vec3 velocity;  // metres a second, the emitter facing +Z (its right is +X)
  bool dust;
};

TEST_F(Particles, DustRisesOnlyFromASidewaysSlide) {
  const SlideCase cases[] = {{{0.f, 0.f, 12.f}, false},
                             {{1.f, 0.f, 8.f}, false},
                             {{8.f, 0.f, 5.f}, true},
                             {{-8.f, 0.f, 0.f}, true},
                             {{0.f, 0.f, 0.f}, false}};
  load("dust", 60.f);
  for (const SlideCase& c : cases) {
    run(2.f);  // the last case's dust settles
    ASSERT_TRUE(alive().empty() || !c.dust);
    for (int i = 0; i < 25; ++i) {
      source->setLocalPosition(source->localPosition() + c.velocity * kFrame);
      engine.runFrame(kFrame);
    }
    EXPECT_EQ(!alive().empty(), c.dust) << c.velocity.x << "," << c.velocity.z;
    for (int i = 0; i < 100; ++i) engine.runFrame(kFrame);  // standing, the dust goes
  }
}

TEST(ParticleEmitterFields, UnknownPresetsAndRatesAreRefused) {
  ParticleEmitter e;
  EXPECT_EQ(e.validate(), "");
  e.preset = "sparks";
  EXPECT_EQ(e.validate(), "preset \"sparks\" is none of smoke, fire, dust, exhaust, confetti");
  e.preset = "confetti";
  e.rate = -1.f;
  EXPECT_NE(e.validate(), "");
}

}  // namespace
}  // namespace bl
