// Smoothing the 3D edges: with multisampling or FXAA a slanted edge gets
// in-between pixels that it has none of without; the UI drawn after stays
// as sharp as it was; "auto" settles on a mode for the context.
#include "HostTestKit.h"
#include "kit/PlaceRect.h"
#include "platform/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace bl::test {
namespace {

// A white unlit square turned 20 degrees, on black.
void build(Scene& s) {
  Object& camera = s.addRoot("Camera");
  camera.addComponent<Camera>();
  auto* env = camera.addComponent<Environment>();
  env->skyColor = env->horizonColor = env->groundColor = Vec4(0.f, 0.f, 0.f, 1.f);
  env->fogColor.a = 0.f;
  env->sunSize = 0.f;
  Material* white = addMaterial(s, "White", {1.f, 1.f, 1.f, 1.f});
  white->unlit = true;
  Object& square = s.addRoot("Square");
  square.setLocalPosition(Vec3(0.f, 0.f, 10.f));
  square.setLocalEulerAngles(Vec3(0.f, 0.f, 20.f));
  square.setLocalScale(Vec3(5.f, 5.f, 0.1f));
  square.addComponent<Renderer>()->setSharedMaterial(white);
}

// Pixels neither black nor white (the edge's smoothing), in the first
// `columns` columns (all of them unless said).
int inBetween(const host::PixelImage& image, int columns = -1) {
  if (columns < 0) columns = image.width;
  int n = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < columns; ++x) {
      float v = pixelAt(image, x, y).g;
      n += v > 0.1f && v < 0.9f;
    }
  return n;
}

struct ModeCase {
  host::Antialias mode;
  bool smooth;
};

class Smoothing : public HostFixture, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(Smoothing, SlantedEdgesGetInBetweenPixels) {
  options.antialias = GetParam().mode;
  load(build);
  if (!loop) return;
  ASSERT_TRUE(frames(2));
  EXPECT_EQ(loop->renderer().antialias(), GetParam().mode);
  int soft = inBetween(shot());
  // The square's edges are about 4 x 130 pixels long.
  if (GetParam().smooth) {
    EXPECT_GT(soft, 200) << host::antialiasName(GetParam().mode);
  } else {
    EXPECT_LT(soft, 20) << host::antialiasName(GetParam().mode);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, Smoothing,
                         ::testing::Values(ModeCase{host::Antialias::Off, false}, ModeCase{host::Antialias::Fxaa, true},
                                           ModeCase{host::Antialias::Msaa, true}),
                         [](const auto& info) { return std::string(host::antialiasName(info.param.mode)); });

// The square, and a white panel of the UI in the screen's left quarter,
// clear of it.
void buildWithPanel(Scene& s) {
  build(s);
  Object& canvas = s.addRoot("Canvas");
  canvas.addComponent<Canvas>();
  canvas.addComponent<RectTransform>();
  Object& panel = canvas.addChild("Panel");
  place(panel, Vec2(0.f, 0.25f), Vec2(0.2f, 0.75f), Vec2(0.5f), Vec2(0.f), Vec2(0.f))->ignoreSafeArea = true;
  panel.addComponent<Image>()->color = Vec4(1.f);
}

TEST_P(Smoothing, TheUiDrawnAfterStaysSharp) {
  options.antialias = GetParam().mode;
  load(buildWithPanel);
  if (!loop) return;
  ASSERT_TRUE(frames(2));
  const host::PixelImage image = shot();
  // The panel is there, white, with straight edges left as they are.
  EXPECT_GT(pixelAt(image, kWidth / 10, kHeight / 2).g, 0.95f);
  // In the screen's left quarter only the panel stands.
  EXPECT_LT(inBetween(image, image.width / 4), 4) << host::antialiasName(GetParam().mode);
}

TEST_F(HostFixture, AutoSettlesOnAModeForTheContext) {
  load(build);
  if (!loop) return;
  host::Antialias mode = loop->renderer().antialias();
  EXPECT_EQ(mode, host::softwareRasteriser() ? host::Antialias::Off : host::Antialias::Msaa);
  host::Antialias parsed;
  EXPECT_TRUE(host::antialiasByName("msaa", parsed));
  EXPECT_EQ(parsed, host::Antialias::Msaa);
  EXPECT_FALSE(host::antialiasByName("ssaa", parsed));
}

}  // namespace
}  // namespace bl::test
