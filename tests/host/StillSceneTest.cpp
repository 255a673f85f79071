// A scene that stands still (a paused game behind its panel) is drawn once
// and its picture shown again, under a UI that stays live; anything that
// changes in view is drawn at once, and the ground's shadows, baked over
// the first frames, show as soon as they are done.
#include <cstdlib>

#include "HostTestKit.h"
#include "kit/PlaceRect.h"
#include "platform/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace bl::test {
namespace {

// Sun from the left, 60 degrees up: the box's shadow falls to its right.
const Vec3 kShaded{1.5f, 0.f, 0.f}, kLit{-2.6f, 0.f, 0.f};

// Ground, a blue box, a smoke source (off) before it, and a UI panel in the
// screen's left tenth.
void build(Scene& s) {
  Object& camera = s.addRoot("Camera");
  camera.addComponent<Camera>();
  camera.setLocalPosition(Vec3(0.f, 7.f, -12.f));
  camera.setLocalEulerAngles(Vec3(25.f, 0.f, 0.f));
  camera.addComponent<Environment>()->fogColor.a = 0.f;
  s.addRoot("Sun").addComponent<Light>();
  s.find("Sun")->setLocalEulerAngles(Vec3(60.f, 90.f, 0.f));
  Object& ground = s.addRoot("Ground");
  ground.setLocalScale(Vec3(80.f, 1.f, 80.f));
  auto* g = ground.addComponent<Renderer>();
  g->mesh = "plane";
  g->setSharedMaterial(addMaterial(s, "Grey", {0.7f, 0.7f, 0.7f, 1.f}));
  Object& box = s.addRoot("Box");
  box.setLocalPosition(Vec3(0.f, 1.f, 0.f));
  box.setLocalScale(Vec3(2.f));
  box.addComponent<Renderer>()->setSharedMaterial(addMaterial(s, "Blue", {0.2f, 0.3f, 0.8f, 1.f}));
  Object& smoke = s.addRoot("Smoke");
  smoke.setLocalPosition(Vec3(0.f, 1.f, -4.f));
  auto* e = smoke.addComponent<ParticleEmitter>();
  e->preset = "smoke";
  e->rate = 60.f;
  e->emitting = false;
  Object& canvas = s.addRoot("Canvas");
  canvas.addComponent<Canvas>();
  canvas.addComponent<RectTransform>();
  Object& panel = canvas.addChild("Panel");
  place(panel, Vec2(0.f, 0.25f), Vec2(0.1f, 0.75f), Vec2(0.5f), Vec2(0.f), Vec2(0.f))->ignoreSafeArea = true;
  panel.addComponent<Image>()->color = Vec4(1.f);
}

// Pixels right of the panel that differ between `a` and `b` by more than
// one step of 255 in a channel.
int differing(const host::PixelImage& a, const host::PixelImage& b) {
  int n = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = a.width / 5; x < a.width; ++x) {
      const size_t i = (static_cast<size_t>(y) * a.width + x) * 4;
      for (size_t c = 0; c < 3; ++c)
        if (std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])) > 1) {
          ++n;
          break;
        }
    }
  return n;
}

class StillScene : public HostFixture {
 protected:
  // Runs frames until the level's shadows are whole and the picture is
  // being shown again; false (with a failure) if that never comes.
  bool settle() {
    const auto& info = loop->renderer().scene().lastFrame();
    if (!frames(1)) return false;
    for (int i = 0; i < 200 && !info.shadows.settled; ++i)
      if (!frames(1)) return false;
    // Drawn with its whole shadows, then kept.
    if (!frames(3)) return false;
    if (!info.shadows.settled || !kept())
      ADD_FAILURE() << "the still scene was never kept (settled " << info.shadows.settled << ", kept " << kept() << ")";
    return kept();
  }
  bool kept() { return loop->renderer().sceneKept(); }
};

class KeptPicture : public StillScene, public ::testing::WithParamInterface<host::Antialias> {};

TEST_P(KeptPicture, IsTheSceneAsDrawnUnderALiveUi) {
  options.antialias = GetParam();
  load(build);
  if (!loop) return;
  ASSERT_TRUE(settle());
  const host::PixelImage still = shot();
  const int drawnCalls = loop->renderer().scene().lastFrame().opaqueCalls;
  EXPECT_GT(drawnCalls, 0) << "the kept frame still knows what it would draw";
  // The panel turns red: the UI is drawn again, the scene is not.
  engine->activeScene()->find("Canvas/Panel")->getComponent<Image>()->color = Vec4(1.f, 0.f, 0.f, 1.f);
  ASSERT_TRUE(frames(1));
  EXPECT_TRUE(kept());
  host::PixelImage withRed = shot();
  EXPECT_TRUE(near(pixelAt(withRed, kWidth / 20, kHeight / 2), Vec3(1.f, 0.f, 0.f), 0.05f));
  EXPECT_EQ(differing(still, withRed), 0);
  // The eye looks away and back: the picture drawn afresh there is the
  // one that was kept.
  Object* camera = engine->activeScene()->find("Camera");
  camera->setLocalEulerAngles(Vec3(25.f, 10.f, 0.f));
  ASSERT_TRUE(frames(1));
  EXPECT_FALSE(kept());
  camera->setLocalEulerAngles(Vec3(25.f, 0.f, 0.f));
  ASSERT_TRUE(frames(1));
  EXPECT_FALSE(kept());
  EXPECT_EQ(differing(still, shot()), 0) << host::antialiasName(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Modes, KeptPicture,
                         ::testing::Values(host::Antialias::Off, host::Antialias::Fxaa, host::Antialias::Msaa),
                         [](const auto& info) { return std::string(host::antialiasName(info.param)); });

struct Change {
  const char* what;
  void (*apply)(Scene&);
};

void PrintTo(const Change& c, std::ostream* out) { *out << c.what; }

const Change kChanges[] = {
    {"the eye turns", [](Scene& s) { s.find("Camera")->setLocalEulerAngles(Vec3(25.f, 3.f, 0.f)); }},
    {"the box moves", [](Scene& s) { s.find("Box")->setLocalPosition(Vec3(0.5f, 1.f, 0.f)); }},
    {"the box changes colour",
     [](Scene& s) { s.find("Box")->getComponent<Renderer>()->sharedMaterial()->color = Vec4(0.9f, 0.2f, 0.1f, 1.f); }},
    {"smoke starts", [](Scene& s) { s.find("Smoke")->getComponent<ParticleEmitter>()->emitting = true; }},
    {"the sun moves", [](Scene& s) { s.find("Sun")->setLocalEulerAngles(Vec3(50.f, 90.f, 0.f)); }},
};

class WhatChanges : public StillScene, public ::testing::WithParamInterface<Change> {};

TEST_P(WhatChanges, IsDrawnAtOnce) {
  load(build);
  if (!loop) return;
  ASSERT_TRUE(settle());
  const host::PixelImage before = shot();
  GetParam().apply(*engine->activeScene());
  // Smoke is born over the frame: give it one to appear.
  ASSERT_TRUE(frames(GetParam().apply == kChanges[3].apply ? 2 : 1));
  EXPECT_FALSE(kept());
  EXPECT_GT(differing(before, shot()), 0);
}

INSTANTIATE_TEST_SUITE_P(Changes, WhatChanges, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::to_string(info.index); });

TEST_F(StillScene, ShadowsBakedBehindAKeptPictureShowWhenDone) {
  load(build);
  if (!loop) return;
  const auto& shadows = loop->renderer().scene().lastFrame().shadows;
  ASSERT_TRUE(frames(1));
  ASSERT_FALSE(shadows.settled) << "a level's shadows are baked over its first frames";
  int keptWhileBaking = 0;
  for (int i = 0; i < 100 && !shadows.settled; ++i) {
    ASSERT_TRUE(frames(1));
    keptWhileBaking += kept();
  }
  ASSERT_TRUE(shadows.settled);
  EXPECT_GT(keptWhileBaking, 0);
  // The frame after the bake draws it, once: the picture kept from the
  // next frame on shows it too.
  ASSERT_TRUE(frames(1));
  EXPECT_FALSE(kept());
  for (int round = 0; round < 2; ++round) {
    host::PixelImage image = shot();
    Vec3 shaded = pixelOf(*engine, image, kShaded), lit = pixelOf(*engine, image, kLit);
    EXPECT_LT(shaded.r, lit.r * 0.75f) << "round " << round << ": shaded " << shaded.r << " lit " << lit.r;
    ASSERT_TRUE(frames(1));
    EXPECT_TRUE(kept()) << "round " << round;
  }
}

}  // namespace
}  // namespace bl::test
