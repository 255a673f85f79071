// A renderer's material changes stay its own; the camera shown is the
// active one of highest depth, the last switched on winning a tie.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/RenderModel.h"
#include "platform/render/Renderer.h"

namespace bl {
namespace {

TEST(RendererTest, TheFirstChangeMakesAnOwnCopyAndLeavesTheSharedOneAlone) {
  Material asphalt;
  asphalt.setName("Finish");
  asphalt.color = Vec4(0.2f, 0.2f, 0.2f, 1.f);
  Renderer a, b;
  a.setSharedMaterial(&asphalt);
  b.setSharedMaterial(&asphalt);
  EXPECT_EQ(a.drawnMaterial(), &asphalt);
  EXPECT_FALSE(a.hasOwnMaterial());

  Material* own = a.material();
  ASSERT_NE(own, &asphalt);
  EXPECT_EQ(own->color, asphalt.color);  // a copy, not a blank
  own->mainTextureOffset = Vec2(0.5f, 0.f);
  own->color = Vec4(1.f, 0.f, 0.f, 1.f);
  EXPECT_EQ(a.material(), own);  // the same copy on later calls
  EXPECT_EQ(a.drawnMaterial(), own);
  EXPECT_EQ(a.sharedMaterial(), &asphalt);
  EXPECT_EQ(b.drawnMaterial(), &asphalt);
  EXPECT_EQ(asphalt.mainTextureOffset, Vec2(0.f));
  EXPECT_EQ(asphalt.color, Vec4(0.2f, 0.2f, 0.2f, 1.f));

  a.setSharedMaterial(&asphalt);  // back to the shared look
  EXPECT_EQ(a.drawnMaterial(), &asphalt);
  EXPECT_FALSE(a.hasOwnMaterial());
  Renderer bare;
  EXPECT_NE(bare.material(), nullptr);  // no shared material: a default one of its own
}

struct CameraStep {
  const char* camera;  // "Chase", "Intro1", "Intro2"
  bool on;
  const char* shown;  // "" for none
};

class CameraChoice : public ::testing::TestWithParam<std::vector<CameraStep>> {};

TEST_P(CameraChoice, HighestDepthThenLastEnabled) {
  Engine engine;
  CodeSceneSource scenes;
  engine.setSceneSource(&scenes);
  scenes.add("Level", [](Scene& s) {
    for (auto [name, depth] : {std::pair{"Chase", 0.f}, std::pair{"Intro1", 1.f}, std::pair{"Intro2", 1.f}}) {
      Object& o = s.addRoot(name);
      o.addComponent<Camera>()->depth = depth;
      o.setActive(false);
    }
  });
  ASSERT_TRUE(engine.loadSceneNow("Level"));
  auto& model = engine.system<RenderModel>();
  EXPECT_EQ(model.shownCamera(), nullptr);
  int step = 0;
  for (const CameraStep& s : GetParam()) {
    Object* o = engine.activeScene()->find(s.camera);
    // Odd steps switch the component, even ones the object: both count.
    Camera* cam = o->getComponent<Camera>();
    if (step++ % 2) {
      o->setActive(true);
      cam->setEnabled(s.on);
    } else {
      o->setActive(false);
      cam->setEnabled(true);
      o->setActive(s.on);
    }
    Camera* shown = model.shownCamera();
    EXPECT_EQ(shown ? shown->object().name() : std::string(), s.shown) << "after step " << step;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, CameraChoice,
    ::testing::Values(
        std::vector<CameraStep>{{"Chase", true, "Chase"}, {"Intro1", true, "Intro1"}, {"Intro1", false, "Chase"}},
        std::vector<CameraStep>{{"Intro1", true, "Intro1"}, {"Chase", true, "Intro1"}},  // depth beats order
        std::vector<CameraStep>{{"Chase", true, "Chase"},
                                {"Intro1", true, "Intro1"},
                                {"Intro2", true, "Intro2"},  // a tie: the last enabled
                                {"Intro1", false, "Intro2"},
                                {"Intro1", true, "Intro1"},  // enabled again: last once more
                                {"Intro1", false, "Intro2"},
                                {"Intro2", false, "Chase"},
                                {"Chase", false, ""}}));

TEST(LightTest, TheLastEnabledLightLightsTheScene) {
  Engine engine;
  CodeSceneSource scenes;
  engine.setSceneSource(&scenes);
  scenes.add("Level", [](Scene& s) {
    Object& sun = s.addRoot("Sun");
    sun.setLocalEulerAngles(Vec3(90.f, 0.f, 0.f));
    sun.addComponent<Light>();
  });
  ASSERT_TRUE(engine.loadSceneNow("Level"));
  Light* sun = engine.system<RenderModel>().mainLight();
  ASSERT_NE(sun, nullptr);
  Vec3 d = sun->direction();
  EXPECT_NEAR(d.y, -1.f, 1e-4f);  // pitched 90 degrees down
}

}  // namespace
}  // namespace bl
