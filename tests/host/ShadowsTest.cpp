// Shadows as a player sees them: a box standing still and one that moves
// both darken the ground where the sun cannot reach, a pole darkens the
// wall behind it, and the still geometry's shadow map is drawn once, then
// again only in the frame its geometry changed.
#include "HostTestKit.h"
#include "host/SceneRenderer.h"
#include "platform/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace bl::test {
namespace {

struct Layout {
  const char* what;
  Vec3 sun;  // the sun object's Euler angles
  Vec3 caster, casterSize;
  bool wall;         // an upright wall behind the caster, the receiver
  Vec3 shaded, lit;  // world points on the receiver
  bool moving;       // the caster moves every frame
};

void PrintTo(const Layout& l, std::ostream* out) { *out << l.what; }

const Layout kLayouts[] = {
    // Sun 60 degrees up from the left: the shadow falls to the right (+X).
    {"a still box on the ground",
     {60.f, 90.f, 0.f},
     {0.f, 1.f, 0.f},
     Vec3(2.f),
     false,
     {1.5f, 0.f, 0.f},
     {-2.6f, 0.f, 0.f},
     false},
    {"a moving box on the ground",
     {60.f, 90.f, 0.f},
     {0.f, 1.f, 0.f},
     Vec3(2.f),
     false,
     {1.5f, 0.f, 0.f},
     {-2.6f, 0.f, 0.f},
     true},
    // A low sun from behind and left: the pole's shadow climbs the wall 2 m
    // behind it, a metre to its right.
    {"a pole before a wall",
     {20.f, 30.f, 0.f},
     {0.f, 2.f, 0.f},
     {0.4f, 4.f, 0.4f},
     true,
     {1.f, 1.5f, 1.74f},
     {-2.f, 1.5f, 1.74f},
     false},
};

void build(Scene& s, const Layout& l) {
  Object& camera = s.addRoot("Camera");
  camera.addComponent<Camera>();
  camera.setLocalPosition(Vec3(0.f, 7.f, -12.f));
  camera.setLocalEulerAngles(Vec3(25.f, 0.f, 0.f));
  auto* env = camera.addComponent<Environment>();
  env->fogColor.a = 0.f;
  Object& sun = s.addRoot("Sun");
  sun.addComponent<Light>();
  sun.setLocalEulerAngles(l.sun);
  Material* grey = addMaterial(s, "Grey", {0.7f, 0.7f, 0.7f, 1.f});
  Object& ground = s.addRoot("Ground");
  ground.setLocalScale(Vec3(80.f, 1.f, 80.f));
  auto* g = ground.addComponent<Renderer>();
  g->mesh = "plane";
  g->setSharedMaterial(grey);
  if (l.wall) {
    Object& wall = s.addRoot("Wall");
    wall.setLocalPosition(Vec3(0.f, 2.f, 2.f));
    wall.setLocalScale(Vec3(10.f, 4.f, 0.5f));
    wall.addComponent<Renderer>()->setSharedMaterial(grey);
  }
  Object& caster = s.addRoot("Caster");
  caster.setLocalPosition(l.caster);
  caster.setLocalScale(l.casterSize);
  caster.addComponent<Renderer>()->setSharedMaterial(addMaterial(s, "Blue", {0.2f, 0.3f, 0.8f, 1.f}));
}

class Shadows : public HostFixture, public ::testing::WithParamInterface<Layout> {};

TEST_P(Shadows, WhatTheSunCannotReachIsDarker) {
  const Layout& l = GetParam();
  load([&](Scene& s) { build(s, l); });
  if (!loop) return;
  Object* caster = engine->activeScene()->find("Caster");
  // A moving caster comes from 3 m to the left, a metre a frame: its
  // shadow where it ends can come only from the moving map.
  for (int i = 0; i < 4; ++i) {
    if (l.moving) caster->setLocalPosition(l.caster + Vec3(static_cast<float>(i - 3), 0.f, 0.f));
    ASSERT_TRUE(frames(1));
  }
  if (l.moving) {
    EXPECT_GT(loop->renderer().scene().lastFrame().shadows.movingCasters, 0);
  }
  host::PixelImage image = shot();
  Vec3 shaded = pixelOf(*engine, image, l.shaded), lit = pixelOf(*engine, image, l.lit);
  EXPECT_LT(shaded.r, lit.r * 0.75f) << l.what << ": shaded " << shaded.r << " lit " << lit.r;
  // It is the grey receiver in shadow (tinted by the sky), not the blue
  // caster in the way.
  EXPECT_LT(shaded.b, shaded.r * 2.f);
}

INSTANTIATE_TEST_SUITE_P(Casters, Shadows, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::to_string(info.index); });

TEST_F(HostFixture, StillShadowsAreDrawnOnceAndAgainOnlyWhenTheirGeometryChanges) {
  load([](Scene& s) { build(s, kLayouts[0]); });
  if (!loop) return;
  const auto& shadows = loop->renderer().scene().lastFrame().shadows;
  ASSERT_TRUE(frames(1));
  EXPECT_TRUE(shadows.staticDrawn);
  EXPECT_TRUE(shadows.lightMapAll);
  // The whole light map is baked a patch a frame over the first frames.
  for (int i = 0; i < 64 && !shadows.settled; ++i) {
    ASSERT_TRUE(frames(1));
    EXPECT_TRUE(shadows.lightMapAll) << "frame " << i;
  }
  ASSERT_TRUE(shadows.settled);
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(frames(1));
    EXPECT_FALSE(shadows.staticDrawn) << "frame " << i;
    EXPECT_FALSE(shadows.lightMapAll);
    EXPECT_EQ(shadows.lightMapRegions, 0);
  }
  // The box moves once: its old place leaves the still set at once, and it
  // joins again where it stands once it has held still.
  Object* caster = engine->activeScene()->find("Caster");
  caster->setLocalPosition(Vec3(6.f, 1.f, 0.f));
  ASSERT_TRUE(frames(1));
  EXPECT_TRUE(shadows.staticDrawn);
  EXPECT_FALSE(shadows.lightMapAll) << "a part of the map, not all of it";
  EXPECT_GT(shadows.lightMapRegions, 0);
  int redrawn = 0;
  for (int i = 0; i < host::StaticBatcher::kSettleFrames + 2; ++i) {
    ASSERT_TRUE(frames(1));
    redrawn += shadows.staticDrawn;
  }
  EXPECT_EQ(redrawn, 1);
  // Where the box's shadow fell is sunlit again; its new place is shaded.
  host::PixelImage image = shot();
  Vec3 old = pixelOf(*engine, image, kLayouts[0].shaded), now = pixelOf(*engine, image, Vec3(7.5f, 0.f, 0.f));
  EXPECT_LT(now.r, old.r * 0.75f) << "old place " << old.r << ", new " << now.r;
}

}  // namespace
}  // namespace bl::test
