// See-through surfaces (the bay floor, gate highlights, glass) blend over
// what is behind them: a quad of alpha a leaves a pixel at a mix of the
// backdrop and its own colour, two of them stack far to near, an opaque box
// in front hides them, and the real first bay of the game shows its yellow
// floor over the asphalt.
#include <algorithm>

#include "HostTestKit.h"
#include "app/ControlScript.h"
#include "app/GameApp.h"
#include "app/HeadlessRunner.h"
#include "host/OffscreenCapture.h"
#include "host/SceneRenderer.h"
#include "platform/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/RenderModel.h"
#include "platform/render/Renderer.h"

namespace bl::test {
namespace {

const Vec4 kBackdrop{0.15f, 0.3f, 0.75f, 1.f};

// One see-through quad of the table below, facing the camera.
struct Pane {
  const char* name;
  Vec4 color;
  float z;  // metres in front of the camera
  bool unlit;
};

struct BlendCase {
  const char* what;
  std::vector<Pane> panes;
  bool litBackdrop;
};
void PrintTo(const BlendCase& c, std::ostream* out) { *out << c.what; }

// A camera at the origin looking along +Z at a wall of the backdrop colour
// 20 m away, with the panes between; a sun for the lit ones.
std::function<void(Scene&)> paneScene(const BlendCase& c) {
  return [c](Scene& s) {
    Object& camera = s.addRoot("Camera");
    camera.addComponent<Camera>()->farPlane = 200.f;
    Object& sun = s.addRoot("Sun");
    sun.addComponent<Light>();
    sun.setLocalEulerAngles(Vec3(40.f, 20.f, 0.f));
    Material* back = addMaterial(s, "Backdrop", kBackdrop);
    back->unlit = !c.litBackdrop;
    Object& wall = s.addRoot("Wall");
    wall.setLocalPosition(Vec3(0.f, 0.f, 20.f));
    wall.setLocalScale(Vec3(60.f, 60.f, 0.1f));
    wall.addComponent<Renderer>()->setSharedMaterial(back);
    for (const Pane& p : c.panes) {
      Material* m = addMaterial(s, p.name, p.color);
      m->unlit = p.unlit;
      Object& pane = s.addRoot(p.name);
      pane.setLocalPosition(Vec3(0.f, 0.f, p.z));
      pane.setLocalScale(Vec3(p.z * 0.4f, p.z * 0.4f, 0.02f));
      pane.addComponent<Renderer>()->setSharedMaterial(m);
    }
  };
}

class SeeThrough : public HostFixture, public ::testing::WithParamInterface<BlendCase> {
 protected:
  Vec3 centre() {
    EXPECT_TRUE(frames(2));
    host::PixelImage image = shot();
    return pixelAt(image, kWidth / 2, kHeight / 2);
  }
  Renderer* pane(const char* name) { return engine->activeScene()->find(name)->getComponent<Renderer>(); }
};

// Each pane is drawn three ways: hidden, opaque, and see-through; the last
// must be the mix of what lay behind it and its opaque look, pane by pane
// from the back (so two panes stack in the right order).
TEST_P(SeeThrough, APaneMixesItsColourIntoWhatIsBehindIt) {
  const BlendCase& c = GetParam();
  load(paneScene(c));
  if (!loop) return;
  for (const Pane& p : c.panes) pane(p.name)->setEnabled(false);
  Vec3 expected = centre();
  EXPECT_TRUE(near(expected, Vec3(kBackdrop), c.litBackdrop ? 0.5f : 0.02f)) << "backdrop";
  // Back to front, as the renderer must draw them.
  std::vector<Pane> order = c.panes;
  std::sort(order.begin(), order.end(), [](const Pane& a, const Pane& b) { return a.z > b.z; });
  for (const Pane& p : order) {
    Renderer* r = pane(p.name);
    r->setEnabled(true);
    r->material()->color.a = 1.f;
    Vec3 opaque = centre();
    r->material()->color.a = p.color.a;
    expected = glm::mix(expected, opaque, p.color.a);
  }
  Vec3 blended = centre();
  EXPECT_TRUE(near(blended, expected, 0.025f))
      << c.what << ": got " << blended.r << "," << blended.g << "," << blended.b << " expected " << expected.r << ","
      << expected.g << "," << expected.b;
}

INSTANTIATE_TEST_SUITE_P(
    Panes, SeeThrough,
    ::testing::Values(
        BlendCase{"an unlit green pane at 0.4", {{"Green", {0.1f, 0.9f, 0.2f, 0.4f}, 5.f, true}}, false},
        BlendCase{"a lit red pane at 0.6 over a lit wall", {{"Red", {0.9f, 0.1f, 0.1f, 0.6f}, 6.f, false}}, true},
        BlendCase{"a yellow pane behind a white one",
                  {{"Near", {1.f, 1.f, 1.f, 0.3f}, 4.f, true}, {"Far", {1.f, 0.85f, 0.1f, 0.5f}, 8.f, true}},
                  false}),
    [](const auto& info) { return std::to_string(info.index); });

TEST_F(HostFixture, AnOpaqueBoxInFrontHidesASeeThroughPane) {
  BlendCase c{"hidden", {{"Green", {0.1f, 0.9f, 0.2f, 0.5f}, 10.f, true}}, false};
  load([c](Scene& s) {
    paneScene(c)(s);
    Material* grey = addMaterial(s, "Grey", {0.5f, 0.5f, 0.5f, 1.f});
    grey->unlit = true;
    Object& box = s.addRoot("Box");
    box.setLocalPosition(Vec3(0.f, 0.f, 3.f));
    box.addComponent<Renderer>()->setSharedMaterial(grey);
  });
  if (!loop) return;
  ASSERT_TRUE(frames(2));
  EXPECT_TRUE(near(pixelAt(shot(), kWidth / 2, kHeight / 2), Vec3(0.5f), 0.02f));
}

// The shipped game's first level of the first mode, seen from above its
// bay: the bay's floor tints the asphalt yellow by its own alpha.
TEST(SeeThroughLevel, TheFirstBayShowsItsYellowFloorOverTheAsphalt) {
  test::TempFolder dir("see-through");
  GameApp::Options options;
  options.dataDir = dir.path();
  options.contentDir = std::string(BAYLINE_SOURCE_DIR) + "/content";
  options.recordingAds = true;
  GameApp app(options);
  app.engine().settings().setInt("LevelIndex", 0);
  app.engine().settings().setInt("CarIndex", 0);
  std::string error;
  ASSERT_TRUE(app.start("GamePlay", error)) << error;
  HeadlessRunner runner(app, 60);
  ControlScript control(runner);
  for (const char* line : {"seconds 0.5", "press OkObj", "seconds 0.5"})
    ASSERT_EQ(control.execute(line).rfind("error", 0), std::string::npos) << line;

  host::OffscreenCapture capture;
  if (!capture.open(options.contentDir, nullptr, error)) GTEST_SKIP() << "no display: " << error;
  Scene& scene = *app.engine().activeScene();
  Object* bay = scene.find("Levels/Level0/Bay");
  ASSERT_NE(bay, nullptr);
  Renderer* area = bay->findChild("Area")->getComponent<Renderer>();
  const Material* floor = area->drawnMaterial();
  ASSERT_LT(floor->color.a, 1.f);
  // The drawing reads the camera where it is now; no frame runs between
  // here and the pictures, so the chase camera leaves it there.
  Object& eye = app.engine().system<RenderModel>().shownCamera()->object();
  Vec3 target = bay->position();
  eye.setPosition(target + Vec3(0.f, 9.f, -5.f));
  eye.setRotation(lookRotation(glm::normalize(target - eye.position())));

  // A point on the floor between the painted arrow and the right-hand line.
  constexpr int kW = 320, kH = 240;
  const Camera& camera = *app.engine().system<RenderModel>().shownCamera();
  Vec4 clip = glm::perspective(glm::radians(camera.fieldOfView), float(kW) / kH, camera.nearPlane, camera.farPlane) *
              host::SceneRenderer::viewMatrix(eye.position(), eye.rotation()) *
              Vec4(Vec3(bay->localToWorld() * Vec4(0.8f, 0.f, -1.8f, 1.f)), 1.f);
  int x = static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * kW);
  int y = static_cast<int>((0.5f - clip.y / clip.w * 0.5f) * kH);
  ASSERT_TRUE(x > 0 && x < kW && y > 0 && y < kH) << x << "," << y;

  auto pixel = [&] {
    host::PixelImage image = capture.draw(app.engine(), kW, kH, error);
    EXPECT_FALSE(image.empty()) << error;
    return image.empty() ? Vec3(0.f) : pixelAt(image, x, y);
  };
  Vec3 blended = pixel();
  area->setEnabled(false);
  Vec3 asphalt = pixel();
  area->setEnabled(true);
  area->material()->color.a = 1.f;
  Vec3 solid = pixel();
  EXPECT_TRUE(solid.r > solid.b + 0.3f && solid.g > solid.b + 0.3f) << "the floor drawn opaque is not yellow";
  EXPECT_TRUE(near(blended, glm::mix(asphalt, solid, floor->color.a), 0.03f))
      << "floor " << blended.r << "," << blended.g << "," << blended.b << " over asphalt " << asphalt.r << ","
      << asphalt.g << "," << asphalt.b;
  EXPECT_GT(blended.r, asphalt.r + 0.1f) << "the bay floor does not show";
}

}  // namespace
}  // namespace bl::test
