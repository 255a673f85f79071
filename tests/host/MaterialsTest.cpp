// Materials as a player sees them: colours show as authored (sRGB in, sRGB
// out, textures too), emissive light shows in the dark, a smooth surface
// has a tighter, brighter highlight than a rough one and a metal tints it,
// masks cut rather than blend, double-sided surfaces show their back, and
// an Environment's fog and sky colour the distance.
#include "HostTestKit.h"
#include "platform/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace bl::test {
namespace {

const Vec4 kBackdrop{0.2f, 0.3f, 0.5f, 1.f};

// A camera at the origin looking along +Z at a dark unlit wall 30 m away,
// a sun shining along +Z (from behind the camera) and an Environment with
// neither fog nor ambient unless a test gives them.
Object& stage(Scene& s, float sunIntensity = 1.f) {
  Object& camera = s.addRoot("Camera");
  camera.addComponent<Camera>()->farPlane = 500.f;
  auto* env = camera.addComponent<Environment>();
  env->fogColor.a = 0.f;
  env->ambientSky = env->ambientGround = Vec4(0.f, 0.f, 0.f, 1.f);
  Object& sun = s.addRoot("Sun");
  sun.addComponent<Light>()->intensity = sunIntensity;
  Material* back = addMaterial(s, "Backdrop", kBackdrop);
  back->unlit = true;
  Object& wall = s.addRoot("Wall");
  wall.setLocalPosition(Vec3(0.f, 0.f, 30.f));
  wall.setLocalScale(Vec3(100.f, 100.f, 0.1f));
  wall.addComponent<Renderer>()->setSharedMaterial(back);
  return camera;
}

// A panel 10 m ahead facing the camera, in `material`.
Renderer& panel(Scene& s, Material* material, Vec3 scale = Vec3(8.f, 8.f, 0.1f)) {
  Object& o = s.addRoot("Panel");
  o.setLocalPosition(Vec3(0.f, 0.f, 10.f));
  o.setLocalScale(scale);
  auto* r = o.addComponent<Renderer>();
  r->setSharedMaterial(material);
  return *r;
}

class Materials : public HostFixture {
 protected:
  Vec3 centre(int x = kWidth / 2, int y = kHeight / 2) {
    EXPECT_TRUE(frames(2));
    return pixelAt(shot(), x, y);
  }
};

struct ColourCase {
  Vec4 color;
  const char* texture;  // "" for none
  Vec3 shown;
};

TEST_F(Materials, UnlitColoursAndTexturesShowAsAuthored) {
  const ColourCase cases[] = {
      {{0.5f, 0.5f, 0.5f, 1.f}, "", Vec3(0.5f)},
      {{0.05f, 0.8f, 0.2f, 1.f}, "", {0.05f, 0.8f, 0.2f}},
      {{0.9f, 0.02f, 0.6f, 1.f}, "", {0.9f, 0.02f, 0.6f}},
      // A texture of one colour both ways (decoded from sRGB, encoded back).
      {{1.f, 1.f, 1.f, 1.f}, "checker:80c040,80c040", Vec3(0x80, 0xc0, 0x40) / 255.f},
      {{1.f, 0.5f, 1.f, 1.f}, "checker:ffffff,ffffff", {1.f, 0.5f, 1.f}},
  };
  load([&](Scene& s) {
    stage(s);
    for (size_t i = 0; i < std::size(cases); ++i) {
      Material* m = addMaterial(s, "Paint" + std::to_string(i), cases[i].color);
      m->unlit = true;
      if (*cases[i].texture) {
        auto texture = std::make_unique<Texture>();
        texture->setName("Tex" + std::to_string(i));
        texture->source = cases[i].texture;
        m->mainTexture = texture.get();
        s.addAsset(std::move(texture));
      }
    }
    panel(s, nullptr);
  });
  if (!loop) return;
  Renderer* r = engine->activeScene()->find("Panel")->getComponent<Renderer>();
  for (size_t i = 0; i < std::size(cases); ++i) {
    r->setSharedMaterial(
        dynamic_cast<Material*>(engine->activeScene()->findAsset("material", "Paint" + std::to_string(i))));
    Vec3 got = centre();
    EXPECT_TRUE(near(got, cases[i].shown, 2.5f / 255.f))
        << "case " << i << ": " << got.r * 255 << "," << got.g * 255 << "," << got.b * 255;
  }
}

TEST_F(Materials, EmissiveLightShowsWithNoSunOrAmbient) {
  load([](Scene& s) {
    stage(s, 0.f);
    Material* lamp = addMaterial(s, "Lamp", {0.f, 0.f, 0.f, 1.f});
    lamp->emissive = Vec3(1.f, 0.8f, 0.3f);
    lamp->roughness = 1.f;  // nothing of the sky mirrored
    panel(s, lamp);
  });
  if (!loop) return;
  EXPECT_TRUE(near(centre(), Vec3(1.f, 0.8f, 0.3f), 2.5f / 255.f));
  engine->activeScene()->find("Panel")->getComponent<Renderer>()->material()->emissive = Vec3(0.f);
  EXPECT_TRUE(near(centre(), Vec3(0.f), 2.5f / 255.f)) << "a black, non-emissive surface in the dark";
}

// The sun behind the camera mirrors straight back from the panel's middle:
// where its highlight peaks.
TEST_F(Materials, SmoothSurfacesShineMoreAndMetalsTintTheirShine) {
  load([](Scene& s) {
    stage(s);
    panel(s, addMaterial(s, "Paint", {0.6f, 0.1f, 0.1f, 1.f}));
  });
  if (!loop) return;
  Material* m = engine->activeScene()->find("Panel")->getComponent<Renderer>()->material();
  m->roughness = 0.9f;
  Vec3 rough = centre();
  m->roughness = 0.25f;
  Vec3 smooth = centre();
  m->metallic = 1.f;
  Vec3 metal = centre();
  EXPECT_GT(smooth.g, rough.g + 0.1f) << "no highlight on the smooth paint";
  // A plastic's highlight is white; a metal's takes its colour.
  EXPECT_LT(metal.g, smooth.g - 0.1f);
  EXPECT_GT(metal.r, metal.g + 0.2f);
  // The highlight is a spot: away from the middle the smooth paint is dimmer.
  m->metallic = 0.f;
  EXPECT_LT(centre(20, 20).g, smooth.g - 0.1f);
}

struct MaskCase {
  float alpha;
  AlphaMode mode;
  bool shows;    // the panel's colour, not the backdrop
  bool blended;  // part panel, part backdrop
};

TEST_F(Materials, MasksCutAndBlendsMix) {
  const Vec4 paint{0.9f, 0.8f, 0.1f, 1.f};
  const MaskCase cases[] = {
      {0.3f, AlphaMode::Mask, false, false},
      {0.7f, AlphaMode::Mask, true, false},
      {0.3f, AlphaMode::Opaque, true, false},
      {0.5f, AlphaMode::Blend, false, true},
  };
  load([&](Scene& s) {
    stage(s);
    Material* m = addMaterial(s, "Paint", paint);
    m->unlit = true;
    panel(s, m);
  });
  if (!loop) return;
  Material* m = engine->activeScene()->find("Panel")->getComponent<Renderer>()->material();
  for (const MaskCase& c : cases) {
    m->color.a = c.alpha;
    m->alphaMode = c.mode;
    Vec3 got = centre();
    Vec3 want = c.blended ? glm::mix(Vec3(kBackdrop), Vec3(paint), c.alpha) : c.shows ? Vec3(paint) : Vec3(kBackdrop);
    EXPECT_TRUE(near(got, want, c.blended ? 0.03f : 2.5f / 255.f)) << c.alpha << " " << alphaModeName(c.mode);
  }
}

TEST_F(Materials, OnlyDoubleSidedSurfacesShowTheirBack) {
  load([](Scene& s) {
    stage(s);
    Material* m = addMaterial(s, "Paint", {0.9f, 0.3f, 0.1f, 1.f});
    m->unlit = true;
    // A plane faces +Y; turned about X it faces away from the camera.
    Renderer& r = panel(s, m, Vec3(8.f, 1.f, 8.f));
    r.mesh = "plane";
    r.object().setLocalEulerAngles(Vec3(90.f, 0.f, 0.f));
  });
  if (!loop) return;
  EXPECT_TRUE(near(centre(), Vec3(kBackdrop), 2.5f / 255.f)) << "a one-sided plane seen from behind";
  engine->activeScene()->find("Panel")->getComponent<Renderer>()->material()->doubleSided = true;
  EXPECT_TRUE(near(centre(), Vec3(0.9f, 0.3f, 0.1f), 2.5f / 255.f));
}

struct FogCase {
  float distance;
  float share;  // of fog colour in the pixel
};

TEST_F(Materials, FogFadesDistantThingsIntoItsColour) {
  const Vec4 fog{0.8f, 0.7f, 0.6f, 1.f};
  const Vec3 paint{0.1f, 0.2f, 0.9f};
  const FogCase cases[] = {{20.f, 0.f}, {200.f, 1.f}, {400.f, 1.f}};
  load([&](Scene& s) {
    Object& camera = stage(s);
    auto* env = camera.getComponent<Environment>();
    env->fogColor = fog;
    env->fogStart = 50.f;
    env->fogEnd = 150.f;
    Material* m = addMaterial(s, "Paint", Vec4(paint, 1.f));
    m->unlit = true;
    panel(s, m);
  });
  if (!loop) return;
  Object* p = engine->activeScene()->find("Panel");
  for (const FogCase& c : cases) {
    p->setLocalPosition(Vec3(0.f, 0.f, c.distance));
    p->setLocalScale(Vec3(c.distance, c.distance, 0.1f));
    engine->activeScene()->find("Wall")->setLocalPosition(Vec3(0.f, 0.f, c.distance + 10.f));
    EXPECT_TRUE(near(centre(), glm::mix(paint, Vec3(fog), c.share), 3.f / 255.f)) << c.distance << " m";
  }
}

TEST_F(Materials, TheSkyRunsFromItsHorizonToItsZenith) {
  const Vec3 zenith{0.1f, 0.3f, 0.9f}, horizon{0.9f, 0.8f, 0.6f};
  load([&](Scene& s) {
    Object& camera = s.addRoot("Camera");
    camera.addComponent<Camera>();
    auto* env = camera.addComponent<Environment>();
    env->skyColor = Vec4(zenith, 1.f);
    env->horizonColor = Vec4(horizon, 1.f);
    env->sunSize = 0.f;
  });
  if (!loop) return;
  Object* camera = engine->activeScene()->find("Camera");
  camera->setLocalEulerAngles(Vec3(-90.f, 0.f, 0.f));  // straight up
  EXPECT_TRUE(near(centre(), zenith, 3.f / 255.f));
  camera->setLocalEulerAngles(Vec3(0.f, 0.f, 0.f));  // level
  EXPECT_TRUE(near(centre(), horizon, 3.f / 255.f));
  camera->setLocalEulerAngles(Vec3(-30.f, 0.f, 0.f));  // between: a mix of both
  Vec3 between = centre();
  EXPECT_TRUE(between.b > horizon.b + 0.1f && between.r < horizon.r - 0.1f);
}

}  // namespace
}  // namespace bl::test
