// The UI is laid out again only when something the layout reads changed:
// quiet frames redo nothing, and every kind of change (a widget's rectangle
// fields or scale, a canvas setting, the window, the tree) shows in the
// next layout.
#include <gtest/gtest.h>

#include <functional>

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace bl {
namespace {

// The members are public because the functions in the change table reach them through a reference
// to this base class, which protected access would refuse.
class UiLayoutCacheTest : public ::testing::Test {
 public:
  void SetUp() override {
    engine.setSceneSource(&scenes);
    scenes.add("Hud", [this](Scene& s) {
      Object& top = s.addRoot("Top");
      top.addComponent<Canvas>()->sortOrder = 1;
      Object& under = s.addRoot("Under");
      under.addComponent<Canvas>();
      Object& w = under.addChild("Widget");
      widget = w.addComponent<RectTransform>();
      widget->sizeDelta = {200.f, 100.f};
      button = w.addComponent<Button>();
    });
    ASSERT_TRUE(engine.loadSceneNow("Hud"));
    ui().setWindowSize({1280.f, 720.f});
    // A first frame, so that a finished layout stands before a test takes its count or its
    // rectangles.
    engine.runFrame(1.f / 60.f);
  }
  UiSystem& ui() { return engine.system<UiSystem>(); }
  Object& find(const char* path) { return *engine.activeScene()->find(path); }
  // Null means the object has no place in the current layout. The pointer leads into the list the
  // UiSystem keeps, so fetch it again after every layout.
  const UiSystem::Element* elementOf(const Object& o) {
    for (const UiSystem::Element& e : ui().elements())
      if (e.object == &o) return &e;
    return nullptr;
  }
  // The widget's rectangle as a layout from scratch places it.
  UiRect fresh() {
    // The widget's fields are applied to the canvas size of its own view, past the element list.
    // Under must have a view, since the search result is used without a check.
    const UiSystem::CanvasView* view = nullptr;
    for (const auto& v : ui().canvases())
      if (&v.canvas->object() == &find("Under")) view = &v;
    return widget->layoutIn(UiRect{Vec2(0.f), view->size});
  }

  CodeSceneSource scenes;
  Engine engine;
  RectTransform* widget = nullptr;
  Button* button = nullptr;
};

TEST_F(UiLayoutCacheTest, QuietFramesLayNothingOutAgain) {
  // The count is compared before and after rather than with a fixed number, so the layouts done in
  // SetUp do not matter.
  const uint64_t before = ui().layoutCount();
  for (int i = 0; i < 10; ++i) engine.runFrame(1.f / 60.f);
  ui().layout();  // as the host does before drawing
  EXPECT_EQ(ui().layoutCount(), before);
  // The standing layout still answers touches.
  const Vec2 centre = elementOf(find("Under/Widget"))->windowRect.center();
  EXPECT_EQ(ui().hitTest(centre), button);
}

struct UiChange {
  const char* name;
  std::function<void(UiLayoutCacheTest&)> apply;
};

// Each row is judged against two rectangles: the one computed afresh, which a stale layout would
// miss, and the one from before, which shows that the row had an effect at all.
TEST_F(UiLayoutCacheTest, EveryChangeTheLayoutReadsShowsInTheNextFrame) {
  const UiChange changes[] = {
      {"widget moved",
       [](UiLayoutCacheTest& t) {
         t.widget->anchoredPosition = {40.f, -30.f};
       }},
      {"widget resized",
       [](UiLayoutCacheTest& t) {
         t.widget->sizeDelta = {50.f, 80.f};
       }},
      {"widget anchored to a corner",
       [](UiLayoutCacheTest& t) {
         t.widget->anchorMin = Vec2(1.f);
         t.widget->anchorMax = Vec2(1.f);
       }},
      {"widget pivot",
       [](UiLayoutCacheTest& t) {
         t.widget->pivot = {0.f, 1.f};
       }},
      {"widget scaled",
       [](UiLayoutCacheTest& t) {
         t.widget->object().setLocalScale({1.5f, 0.5f, 1.f});
       }},
      {"canvas reference size",
       [](UiLayoutCacheTest& t) {
         t.find("Under").getComponent<Canvas>()->referenceResolution = {640.f, 360.f};
       }},
      {"canvas match",
       [](UiLayoutCacheTest& t) {
         // The window has the shape of the default reference, so the match alone would change
         // nothing. Against a square reference the ratios are 1.28 across and 0.72 down, and a
         // match of 1 picks 0.72.
         t.find("Under").getComponent<Canvas>()->referenceResolution = {1000.f, 1000.f};
         t.find("Under").getComponent<Canvas>()->matchWidthOrHeight = 1.f;
       }},
      {"window resized",
       [](UiLayoutCacheTest& t) {
         t.ui().setWindowSize({720.f, 1280.f});
       }},
  };
  for (const UiChange& c : changes) {
    // Loads the scene again and restores the window to 1280x720, so the changes do not pile up. It
    // also points widget and button at the new objects.
    SetUp();
    const UiRect before = elementOf(find("Under/Widget"))->rect;
    c.apply(*this);
    engine.runFrame(1.f / 60.f);
    const UiRect now = elementOf(find("Under/Widget"))->rect;
    const UiRect want = fresh();
    EXPECT_EQ(now.min, want.min) << c.name;
    EXPECT_EQ(now.max, want.max) << c.name;
    // Only the min corner is compared, so a new row in the table has to move that corner.
    EXPECT_NE(now.min, before.min) << c.name << ": the change did not move the widget";
    EXPECT_EQ(widget->rect().min, want.min) << c.name;
  }
}

TEST_F(UiLayoutCacheTest, TreeAndCanvasOrderChangesShowInTheNextLayout) {
  // The canvases are listed from lowest to highest, so the last one is on top.
  ASSERT_EQ(&ui().canvases().back().canvas->object(), &find("Top"));
  find("Under").getComponent<Canvas>()->sortOrder = 5;
  ui().layout();
  EXPECT_EQ(&ui().canvases().back().canvas->object(), &find("Under"));

  find("Under/Widget").setActive(false);
  ui().layout();
  EXPECT_EQ(elementOf(find("Under/Widget")), nullptr);
  find("Under/Widget").setActive(true);
  // Disabling the button differs from hiding the object: the element stays in the layout and just
  // loses its button.
  button->setEnabled(false);
  ui().layout();
  ASSERT_NE(elementOf(find("Under/Widget")), nullptr);
  EXPECT_EQ(elementOf(find("Under/Widget"))->button, nullptr);
  Object& added = find("Under").addChild("Added");
  ui().layout();
  EXPECT_NE(elementOf(added), nullptr);
}

}  // namespace
}  // namespace bl
