// What the window shows: a menu's buttons and a level's ground land where
// the scene puts them, anchored widgets stay on screen when the window is
// resized, and still level geometry stays within the draw-call budget.
#include <SDL.h>

#include "HostTestKit.h"
#include "host/GlCommon.h"
#include "host/MeshData.h"
#include "platform/Behaviour.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace bl::test {
namespace {

const Vec4 kBackdrop{0.1f, 0.2f, 0.6f, 1.f};
const Vec4 kRed{0.9f, 0.1f, 0.1f, 1.f};
const Vec4 kYellow{0.95f, 0.85f, 0.1f, 1.f};

Object& widget(Object& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size, const Vec4& color) {
  Object& o = parent.addChild(name);
  auto* rect = o.addComponent<RectTransform>();
  rect->anchorMin = rect->anchorMax = anchor;
  rect->pivot = anchor;
  rect->anchoredPosition = position;
  rect->sizeDelta = size;
  o.addComponent<Image>()->color = color;
  return o;
}

// A menu on a 1280x720 reference canvas: a full-screen backdrop (to the
// window's edges, past its margin), a red "Play" button in the middle, a
// yellow pause button pinned top-right.
void buildMenu(Scene& s) {
  Object& canvas = s.addRoot("Canvas");
  canvas.addComponent<Canvas>();
  canvas.addComponent<RectTransform>();
  Object& back = widget(canvas, "Backdrop", Vec2(0.5f), Vec2(0.f), Vec2(0.f), kBackdrop);
  auto* full = back.getComponent<RectTransform>();
  full->anchorMin = Vec2(0.f);
  full->anchorMax = Vec2(1.f);
  full->ignoreSafeArea = true;
  Object& play = widget(canvas, "Play", Vec2(0.5f), Vec2(0.f), Vec2(400.f, 160.f), kRed);
  play.addComponent<Button>();
  Object& label = play.addChild("Label");
  auto* labelRect = label.addComponent<RectTransform>();
  labelRect->anchorMin = Vec2(0.f);
  labelRect->anchorMax = Vec2(1.f);
  labelRect->sizeDelta = Vec2(0.f);
  auto* text = label.addComponent<Text>();
  text->setText("PLAY");
  text->fontSize = 90.f;
  Object& pause = widget(canvas, "Pause", Vec2(1.f, 1.f), Vec2(-20.f, -20.f), Vec2(120.f, 120.f), kYellow);
  pause.addComponent<Button>();
  // Bottom-left: a health bar a quarter full, and a button that cannot be
  // pressed (drawn faded).
  Object& bar = widget(canvas, "Health", Vec2(0.f, 0.f), Vec2(40.f, 40.f), Vec2(800.f, 60.f), kYellow);
  auto* fill = bar.getComponent<Image>();
  fill->fillMethod = Image::FillMethod::Horizontal;
  fill->setFillAmount(0.25f);
  Object& locked = widget(canvas, "Locked", Vec2(1.f, 0.f), Vec2(-40.f, 40.f), Vec2(160.f, 160.f), kRed);
  locked.addComponent<Button>()->setInteractable(false);
}

TEST_F(HostFixture, MenuShowsItsButtonsWhereTheSceneLaysThemOut) {
  load(buildMenu);
  if (!loop) return;
  ASSERT_TRUE(frames(2));
  host::PixelImage image = shot();
  ASSERT_EQ(image.width, kWidth);
  ASSERT_EQ(image.height, kHeight);
  // Backdrop in the corners, the red button in the middle (left of its
  // label), the yellow pause button near the top-right corner.
  EXPECT_TRUE(near(pixelAt(image, 5, kHeight - 5), Vec3(kBackdrop)));
  EXPECT_TRUE(near(pixelAt(image, kWidth / 2 - 45, kHeight / 2 + 18), Vec3(kRed)));
  EXPECT_TRUE(near(pixelAt(image, kWidth - 20, 20), Vec3(kYellow)));
  // The label draws white over the button's centre.
  int white = 0;
  for (int x = kWidth / 2 - 30; x < kWidth / 2 + 30; ++x)
    if (near(pixelAt(image, x, kHeight / 2), Vec3(1.f), 0.2f)) ++white;
  EXPECT_GT(white, 3) << "no label pixels across the button";
  // The bar (x 21..288, y 199..219 at this size: the canvas follows the
  // window's 240 rows, in from the 8-pixel margin) is filled over its first
  // quarter only.
  const int barY = 209;
  EXPECT_TRUE(near(pixelAt(image, 40, barY), Vec3(kYellow)));
  EXPECT_TRUE(near(pixelAt(image, 150, barY), Vec3(kBackdrop)));
  EXPECT_TRUE(near(pixelAt(image, 14, barY), Vec3(kBackdrop))) << "the bar keeps the window's margin";
  // The disabled button: its red half mixed into the backdrop.
  Vec3 faded = pixelAt(image, kWidth - 30, kHeight - 30);
  EXPECT_TRUE(near(faded, glm::mix(Vec3(kBackdrop), Vec3(kRed) * 0.78f, 0.5f), 0.08f)) << faded.r << " " << faded.g;
}

TEST_F(HostFixture, AnchoredWidgetsStayOnScreenWhenTheWindowIsResized) {
  load(buildMenu);
  if (!loop) return;
  ASSERT_TRUE(frames(1));
  struct Size {
    int w, h;
  };
  for (Size size : {Size{480, 240}, Size{200, 300}, Size{320, 240}}) {
    loop->window().resize(size.w, size.h);
    ASSERT_TRUE(frames(2));
    host::PixelImage image = shot();
    ASSERT_EQ(image.width, size.w);
    ASSERT_EQ(image.height, size.h);
    UiSystem& ui = engine->system<UiSystem>();
    Object* pause = engine->activeScene()->find("Canvas/Pause");
    const UiRect& r = pause->getComponent<RectTransform>()->windowRect();
    EXPECT_GE(r.min.x, 0.f);
    EXPECT_GE(r.min.y, 0.f);
    EXPECT_LE(r.max.x, static_cast<float>(size.w));
    EXPECT_LE(r.max.y, static_cast<float>(size.h));
    EXPECT_GT(r.size().x, 4.f);
    Vec2 c = r.center();
    EXPECT_TRUE(near(pixelAt(image, static_cast<int>(c.x), static_cast<int>(c.y)), Vec3(kYellow)))
        << size.w << "x" << size.h;
    EXPECT_EQ(ui.windowSize(), Vec2(static_cast<float>(size.w), static_cast<float>(size.h)));
  }
}

}  // namespace
}  // namespace bl::test

namespace bl::test {
namespace {

const Vec4 kGrass{0.2f, 0.7f, 0.2f, 1.f};
const Vec4 kCarRed{0.85f, 0.1f, 0.1f, 1.f};
constexpr int kBoxes = 240;

Renderer& addRenderer(Object& o, const char* mesh, Material* material) {
  auto* r = o.addComponent<Renderer>();
  r->mesh = mesh;
  r->setSharedMaterial(material);
  return *r;
}

// A level seen from a chase-camera height: a green ground, rows of crates
// in four colours along both sides, a red car with a physics body in front.
void buildLevel(Scene& s) {
  Material* grass = addMaterial(s, "Grass", kGrass);
  Material* crates[4] = {addMaterial(s, "A", {0.8f, 0.8f, 0.8f, 1.f}), addMaterial(s, "B", {0.3f, 0.3f, 0.9f, 1.f}),
                         addMaterial(s, "C", {0.9f, 0.6f, 0.2f, 1.f}), addMaterial(s, "D", {0.5f, 0.3f, 0.2f, 1.f})};
  Material* car = addMaterial(s, "Car", kCarRed);
  Object& camera = s.addRoot("Camera");
  camera.addComponent<Camera>();
  camera.setLocalPosition(Vec3(0.f, 6.f, -12.f));
  camera.setLocalEulerAngles(Vec3(25.f, 0.f, 0.f));
  Object& sun = s.addRoot("Sun");
  sun.addComponent<Light>();
  sun.setLocalEulerAngles(Vec3(50.f, 30.f, 0.f));
  Object& ground = s.addRoot("Ground");
  ground.setLocalScale(Vec3(200.f, 1.f, 200.f));
  addRenderer(ground, "plane", grass);
  Object& level = s.addRoot("Level");
  for (int i = 0; i < kBoxes; ++i) {
    Object& box = level.addChild("Crate" + std::to_string(i));
    float side = i % 2 ? 1.f : -1.f;
    box.setLocalPosition(Vec3(side * (8.f + static_cast<float>(i % 6)), 0.5f, static_cast<float>(i / 6) * 2.f - 10.f));
    addRenderer(box, i % 3 ? "box" : "cylinder", crates[i % 4]);
  }
  Object& body = s.addRoot("Car");
  body.setLocalPosition(Vec3(0.f, 0.5f, 0.f));
  body.setLocalScale(Vec3(1.8f, 1.f, 4.f));
  addRenderer(body, "box", car);
}

bool greenish(const Vec3& c) { return c.g > c.r + 0.1f && c.g > c.b + 0.1f; }

TEST_F(HostFixture, LevelShowsItsGroundAndCarWithinTheDrawCallBudget) {
  load(buildLevel);
  if (!loop) return;
  // The first frames also draw the level's new shadow maps, a share each
  // (its 200 m ground in 64 light map patches, one a frame).
  const auto& shadows = loop->renderer().scene().lastFrame().shadows;
  for (int i = 0; i < 70; ++i) {
    ASSERT_TRUE(frames(1));
    EXPECT_LE(loop->renderer().lastDrawCalls(), 40 + host::SceneShadows::kWorkCalls + 10) << "frame " << i;
    if (shadows.settled) break;
  }
  ASSERT_TRUE(shadows.settled);
  ASSERT_TRUE(frames(1));
  host::PixelImage image = shot();
  // Ground below the car, the car in the middle of the view.
  EXPECT_TRUE(greenish(pixelAt(image, kWidth / 2, kHeight - 4))) << "no ground at the bottom of the view";
  Vec3 carPixel = pixelAt(image, kWidth / 2, kHeight / 2);
  EXPECT_GT(carPixel.r, carPixel.g + 0.2f) << "no red car in the middle of the view";
  // Sky above the horizon: bluish.
  Vec3 sky = pixelAt(image, kWidth / 2, 2);
  EXPECT_GT(sky.b, sky.r);
  // 242 renderers in six looks over a few 32 m cells: the still ones merge
  // into a dozen batches at most, so the frame stays far below the
  // 150-call budget.
  EXPECT_LE(loop->renderer().lastDrawCalls(), 40);
  EXPECT_LE(loop->renderer().scene().lastFrame().batches, 12);
}

TEST_F(HostFixture, ARendererThatMovesLeavesItsBatchAndRejoinsOnceStill) {
  load(buildLevel);
  if (!loop) return;
  ASSERT_TRUE(frames(2));
  const auto& info = loop->renderer().scene().lastFrame();
  EXPECT_EQ(info.singles, 0);
  Object* crate = engine->activeScene()->find("Level/Crate7");
  for (int i = 0; i < 5; ++i) {
    crate->setLocalPosition(crate->localPosition() + Vec3(0.f, 0.1f, 0.f));
    ASSERT_TRUE(frames(1));
    EXPECT_EQ(info.singles, 1) << "frame " << i;
  }
  ASSERT_TRUE(frames(host::StaticBatcher::kSettleFrames + 1));
  EXPECT_EQ(info.singles, 0);
}

}  // namespace
}  // namespace bl::test

namespace bl::test {
namespace {

// A piece 300 m long (a town's street made as one model) is cut by 32 m
// cell as it is merged: the cells' triangles lie one after another in the
// batch's buffer and share their corners as in the model (no vertex copied
// for each triangle), and the chunks in view, next to each other in the
// buffer, go out as one call.
void buildStreet(Scene& s) {
  Material* grey = addMaterial(s, "Grey", {0.6f, 0.6f, 0.6f, 1.f});
  Object& camera = s.addRoot("Camera");
  camera.addComponent<Camera>()->farPlane = 1000.f;
  camera.setLocalPosition(Vec3(0.f, 60.f, -250.f));
  camera.setLocalEulerAngles(Vec3(14.f, 0.f, 0.f));
  Object& street = s.addRoot("Street");
  street.setLocalScale(Vec3(300.f, 2.f, 6.f));
  addRenderer(street, "sphere", grey);
}

TEST_F(HostFixture, AWideBatchIsCutByCellAndItsChunksInViewDrawTogether) {
  load(buildStreet);
  if (!loop) return;
  ASSERT_TRUE(frames(2));
  const auto& batches = loop->renderer().scene().batcher().batches();
  ASSERT_EQ(batches.size(), 1u);
  const host::StaticBatcher::Batch& batch = batches[0];
  const host::MeshData& sphere = *host::primitiveMesh("sphere");
  EXPECT_EQ(batch.mesh.indexCount(), static_cast<int>(sphere.indices.size()));
  EXPECT_LT(batch.mesh.vertexCount(), static_cast<int>(sphere.indices.size()) * 2 / 3);
  int filled = 0;
  uint32_t next = 0;
  for (const host::StaticBatcher::Chunk& chunk : batch.chunks) {
    if (chunk.empty()) continue;
    ++filled;
    EXPECT_EQ(chunk.firstIndex, next) << "chunks lie one after another";
    next = chunk.firstIndex + chunk.indexCount;
  }
  EXPECT_GE(filled, 5);
  const auto& info = loop->renderer().scene().lastFrame();
  EXPECT_EQ(info.batches, 1);
  EXPECT_EQ(info.opaqueCalls, 1);
}

// Batches stay from frame to frame: nothing is rebuilt while the level
// holds still, and a crate that moves or is repainted rebuilds only its own
// batch, once when it leaves and once when it is back.
TEST_F(HostFixture, BatchesAreKeptAndOnlyAChangedOneIsRebuilt) {
  load(buildLevel);
  if (!loop) return;
  ASSERT_TRUE(frames(2));
  const host::StaticBatcher& batcher = loop->renderer().scene().batcher();
  const int settled = batcher.rebuilds();
  ASSERT_TRUE(frames(10));
  EXPECT_EQ(batcher.rebuilds(), settled);
  Object* crate = engine->activeScene()->find("Level/Crate7");
  crate->setLocalPosition(crate->localPosition() + Vec3(0.f, 0.5f, 0.f));
  ASSERT_TRUE(frames(1));
  EXPECT_EQ(batcher.rebuilds(), settled + 1);
  ASSERT_TRUE(frames(host::StaticBatcher::kSettleFrames + 1));
  EXPECT_EQ(batcher.rebuilds(), settled + 2);
  crate->getComponent<Renderer>()->material()->color = Vec4(0.1f, 0.9f, 0.1f, 1.f);
  ASSERT_TRUE(frames(1));
  EXPECT_EQ(batcher.rebuilds(), settled + 3);
  ASSERT_TRUE(frames(host::StaticBatcher::kSettleFrames + 1));
  EXPECT_EQ(batcher.rebuilds(), settled + 4);
  EXPECT_EQ(loop->renderer().scene().lastFrame().singles, 0);
}

}  // namespace
}  // namespace bl::test
