// Effects on screen: smoke darkens what is behind it, fire brightens it,
// all of an effect's particles go out in one draw call, and once an
// emitter stops its particles fade away.
#include "HostTestKit.h"
#include "platform/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/ParticlePresets.h"
#include "platform/render/Renderer.h"

namespace bl::test {
namespace {

const Vec3 kWall{0.55f, 0.6f, 0.65f};

// The camera looks along +Z at a plain wall 20 m away; the emitter stands
// 8 m ahead, a little below the middle of the view.
void build(Scene& s, const char* preset) {
  Object& camera = s.addRoot("Camera");
  camera.addComponent<Camera>();
  camera.addComponent<Environment>()->fogColor.a = 0.f;
  s.addRoot("Sun").addComponent<Light>();
  Material* wall = addMaterial(s, "Wall", Vec4(kWall, 1.f));
  wall->unlit = true;
  Object& w = s.addRoot("Wall");
  w.setLocalPosition(Vec3(0.f, 0.f, 20.f));
  w.setLocalScale(Vec3(60.f, 60.f, 0.1f));
  w.addComponent<Renderer>()->setSharedMaterial(wall);
  Object& source = s.addRoot("Source");
  source.setLocalPosition(Vec3(0.f, -1.5f, 8.f));
  auto* e = source.addComponent<ParticleEmitter>();
  e->preset = preset;
  e->rate = 60.f;
}

// How far the middle third of the view strays from the wall's colour, on
// average: negative where darker, positive where brighter.
float change(const host::PixelImage& image) {
  float sum = 0.f;
  int n = 0;
  for (int y = image.height / 3; y < image.height * 2 / 3; y += 2)
    for (int x = image.width / 3; x < image.width * 2 / 3; x += 2, ++n) {
      Vec3 p = pixelAt(image, x, y);
      sum += (p.r + p.g + p.b - kWall.r - kWall.g - kWall.b) / 3.f;
    }
  return sum / static_cast<float>(n);
}

struct EffectCase {
  const char* preset;
  float sign;  // -1 darkens, +1 brightens
};

class Effects : public HostFixture, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(Effects, ShowOverWhatIsBehindThemAndFadeWhenStopped) {
  const EffectCase& c = GetParam();
  load([&](Scene& s) { build(s, c.preset); });
  if (!loop) return;
  ASSERT_TRUE(frames(60));
  const auto& info = loop->renderer().scene().lastFrame();
  EXPECT_GT(info.particles, 20);
  // All of them in one call: the frame costs one more than without.
  int withParticles = loop->renderer().lastDrawCalls();
  float shown = change(shot());
  EXPECT_GT(shown * c.sign, 0.01f) << c.preset;
  engine->activeScene()->find("Source")->getComponent<ParticleEmitter>()->emitting = false;
  // The first frame without them is drawn (the ones after show its
  // picture again, the view standing still).
  const int lastFrame = static_cast<int>(particlePreset(c.preset)->lifeMax * 60.f) + 2;
  for (int i = 0; i < lastFrame && info.particles > 0; ++i) ASSERT_TRUE(frames(1));
  EXPECT_EQ(info.particles, 0);
  EXPECT_FALSE(loop->renderer().sceneKept());
  EXPECT_EQ(loop->renderer().lastDrawCalls(), withParticles - 1);
  EXPECT_NEAR(change(shot()), 0.f, 0.004f);
  ASSERT_TRUE(frames(3));
  EXPECT_TRUE(loop->renderer().sceneKept());
  EXPECT_NEAR(change(shot()), 0.f, 0.004f);
}

INSTANTIATE_TEST_SUITE_P(Presets, Effects, ::testing::Values(EffectCase{"smoke", -1.f}, EffectCase{"fire", 1.f}),
                         [](const auto& info) { return std::string(info.param.preset); });

}  // namespace
}  // namespace bl::test
