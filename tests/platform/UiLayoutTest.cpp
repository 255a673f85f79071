// The canvas keeps its layout on any window shape; images fill from 0 to 1;
// button bindings from the scene file reach named operations with their
// argument, and broken bindings refuse the file.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace bl {
namespace {

struct AspectCase {
  const char* what;
  Vec2 window;
  float scale;  // the blend of width and height ratios against 1280x720
};

class Anchoring : public ::testing::TestWithParam<AspectCase> {};

RectTransform* place(Object& o, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size) {
  auto* rt = o.addComponent<RectTransform>();
  rt->anchorMin = anchorMin;
  rt->anchorMax = anchorMax;
  rt->pivot = pivot;
  rt->anchoredPosition = position;
  rt->sizeDelta = size;
  return rt;
}

void expectNear(Vec2 got, Vec2 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 0.01f) << what;
  EXPECT_NEAR(got.y, want.y, 0.01f) << what;
}

TEST_P(Anchoring, CornersBarsAndCentresHoldOnEveryWindowShape) {
  const AspectCase& k = GetParam();
  Engine engine;
  CodeSceneSource scenes;
  engine.setSceneSource(&scenes);
  RectTransform *pause = nullptr, *bar = nullptr, *dialog = nullptr, *ok = nullptr;
  scenes.add("Hud", [&](Scene& s) {
    Object& canvas = s.addRoot("Canvas");
    canvas.addComponent<Canvas>();
    // 20 units in from the top-right corner.
    pause = place(canvas.addChild("Pause"), Vec2(1.f), Vec2(1.f), Vec2(1.f), Vec2(-20.f), Vec2(100.f, 50.f));
    // Across the whole bottom edge, 60 high.
    bar = place(canvas.addChild("Bar"), Vec2(0.f), Vec2(1.f, 0.f), Vec2(0.5f, 0.f), Vec2(0.f), Vec2(0.f, 60.f));
    // Centred, with a button at its bottom-centre, 10 up.
    Object& d = canvas.addChild("Dialog");
    dialog = place(d, Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0.f), Vec2(400.f, 300.f));
    ok = place(d.addChild("Ok"), Vec2(0.5f, 0.f), Vec2(0.5f, 0.f), Vec2(0.5f, 0.f), Vec2(0.f, 10.f), Vec2(120.f, 40.f));
  });
  ASSERT_TRUE(engine.loadSceneNow("Hud"));
  auto& ui = engine.system<UiSystem>();
  ui.setWindowSize(k.window);
  ui.layout();
  const float s = k.scale;
  const Vec2 w = k.window;
  ASSERT_EQ(ui.canvases().size(), 1u);
  EXPECT_NEAR(ui.canvases()[0].scale, s, 1e-3f) << k.what;

  // Window pixels, origin top-left.
  expectNear(pause->windowRect().max, Vec2(w.x - 20.f * s, 20.f * s + 50.f * s), "pause corner");
  expectNear(pause->windowRect().size(), Vec2(100.f, 50.f) * s, "pause size");
  expectNear(bar->windowRect().min, Vec2(0.f, w.y - 60.f * s), "bar top-left");
  expectNear(bar->windowRect().max, w, "bar spans the bottom");
  expectNear(dialog->windowRect().center(), w * 0.5f, "dialog centred");
  expectNear(dialog->windowRect().size(), Vec2(400.f, 300.f) * s, "dialog size");
  expectNear(ok->windowRect().max - Vec2(0.f, 0.f), Vec2(w.x * 0.5f + 60.f * s, w.y * 0.5f + 150.f * s - 10.f * s), "ok");
}

INSTANTIATE_TEST_SUITE_P(Table, Anchoring,
                         ::testing::Values(AspectCase{"16:9", {1920.f, 1080.f}, 1.5f},
                                           AspectCase{"4:3", {1024.f, 768.f}, std::sqrt(0.8f * 768.f / 720.f)},
                                           AspectCase{"tall phone, landscape", {2340.f, 1080.f},
                                                      std::sqrt(2340.f / 1280.f * 1.5f)},
                                           AspectCase{"tall phone, portrait", {1080.f, 2340.f},
                                                      std::sqrt(1080.f / 1280.f * 2340.f / 720.f)}));

TEST(CanvasTest, MatchPicksWidthOrHeight) {
  Canvas c;
  c.matchWidthOrHeight = 0.f;
  EXPECT_FLOAT_EQ(c.scaleFor(Vec2(2560.f, 720.f)), 2.f);
  c.matchWidthOrHeight = 1.f;
  EXPECT_FLOAT_EQ(c.scaleFor(Vec2(2560.f, 720.f)), 1.f);
  // A minimised window never divides by zero.
  EXPECT_FLOAT_EQ(c.scaleFor(Vec2(0.f, 0.f)), 1.f);
}

struct FillCase {
  float set;
  float stored;
};

class FillAmounts : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillAmounts, ClampedToZeroToOne) {
  Image img;
  img.setFillAmount(GetParam().set);
  EXPECT_FLOAT_EQ(img.fillAmount(), GetParam().stored) << GetParam().set;
}

INSTANTIATE_TEST_SUITE_P(Table, FillAmounts,
                         ::testing::Values(FillCase{0.35f, 0.35f}, FillCase{0.f, 0.f}, FillCase{1.f, 1.f},
                                           FillCase{-0.2f, 0.f}, FillCase{1.7f, 1.f},
                                           FillCase{std::numeric_limits<float>::quiet_NaN(), 0.f},
                                           FillCase{std::numeric_limits<float>::infinity(), 1.f}));

TEST(ImageTest, FillShapesFollowTheMethod) {
  Image img;
  const UiRect full{Vec2(100.f, 50.f), Vec2(300.f, 90.f)};
  img.setFillAmount(0.25f);
  img.fillMethod = Image::FillMethod::Horizontal;
  EXPECT_EQ(img.filledRect(full).max, Vec2(150.f, 90.f));
  EXPECT_EQ(img.filledDegrees(), 360.f);
  img.fillMethod = Image::FillMethod::Vertical;
  EXPECT_EQ(img.filledRect(full).max, Vec2(300.f, 60.f));
  EXPECT_EQ(img.filledRect(full).min, full.min);
  img.fillMethod = Image::FillMethod::Radial;
  EXPECT_EQ(img.filledRect(full).max, full.max);
  EXPECT_FLOAT_EQ(img.filledDegrees(), 90.f);
}

// What the scene loader offers: objects of one scene by path.
class SceneRefs : public LoadContext {
 public:
  explicit SceneRefs(Scene& s) : scene_(s) {}
  Object* findObject(std::string_view path, std::string& error) override {
    Object* o = scene_.find(path);
    if (!o) error = "no object \"" + std::string(path) + "\"";
    return o;
  }
  Asset* findAsset(std::string_view, std::string_view name, std::string& error) override {
    error = "no asset \"" + std::string(name) + "\"";
    return nullptr;
  }
  Object& currentObject() override { return *scene_.roots().front(); }

 private:
  Scene& scene_;
};

class Dispatcher : public Behaviour {
 public:
  std::vector<std::string> got;
  void OnButtonClick(const std::string& name) { got.push_back("click " + name); }
  void SelectLevel(int level) { got.push_back("level " + std::to_string(level)); }
  void SetVolume(float v) { got.push_back("volume " + std::to_string(v)); }
  void Quit() { got.push_back("quit"); }
};
BL_REGISTER_CLASS(Dispatcher, [](auto& c) {
  c.op("OnButtonClick", &Dispatcher::OnButtonClick);
  c.op("SelectLevel", &Dispatcher::SelectLevel);
  c.op("SetVolume", &Dispatcher::SetVolume);
  c.op("Quit", &Dispatcher::Quit);
});

Value binding(const char* target, const char* op) {
  return Value(Value::Map{{"target", Value(target)}, {"op", Value(op)}});
}
Value binding(const char* target, const char* op, Value arg) {
  Value v = binding(target, op);
  v.asMap()["arg"] = std::move(arg);
  return v;
}

class BindingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.setSceneSource(&scenes);
    scenes.add("Menu", [this](Scene& s) {
      dispatcher = s.addRoot("GameManager").addComponent<Dispatcher>();
      button = s.addRoot("Canvas").addChild("Pause").addComponent<Button>();
    });
    ASSERT_TRUE(engine.loadSceneNow("Menu"));
  }
  std::string fill(const Value& v) {
    SceneRefs refs(*engine.activeScene());
    return button->classInfo().findField("onClick")->set(*button, v, refs);
  }
  Engine engine;
  CodeSceneSource scenes;
  Dispatcher* dispatcher = nullptr;
  Button* button = nullptr;
};

TEST_F(BindingTest, EachBindingCallsItsOperationWithItsArgumentInOrder) {
  ASSERT_EQ(fill(Value(Value::Array{binding("GameManager", "OnButtonClick", Value("Pause")),
                                    binding("GameManager", "SelectLevel", Value(7)),
                                    binding("GameManager", "SetVolume", Value(0.5)), binding("GameManager", "Quit")})),
            "");
  ASSERT_TRUE(engine.system<UiSystem>().press(*button));
  engine.runFrame(1.f / 60.f);
  EXPECT_EQ(dispatcher->got,
            (std::vector<std::string>{"click Pause", "level 7", "volume " + std::to_string(0.5f), "quit"}));
  // The getter writes the same form back.
  Value back = button->classInfo().findField("onClick")->get(*button);
  ASSERT_TRUE(back.isArray());
  EXPECT_EQ(back.asArray()[1].find("arg")->asNumber(), 7.0);
  EXPECT_EQ(back.asArray()[0].find("target")->asString(), "GameManager");
}

struct BadBinding {
  const char* what;
  Value binding;
  const char* says;  // part of the message
};

class BadBindings : public BindingTest, public ::testing::WithParamInterface<BadBinding> {};

TEST_P(BadBindings, AreRefusedWithTheReason) {
  std::string err = fill(Value(Value::Array{GetParam().binding}));
  EXPECT_NE(err.find(GetParam().says), std::string::npos) << GetParam().what << ": " << err;
  EXPECT_TRUE(button->onClick.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadBindings,
    ::testing::Values(
        BadBinding{"missing target", binding("Nobody", "Quit"), "no object"},
        BadBinding{"unknown operation", binding("GameManager", "Explode"), "has an operation \"Explode\""},
        BadBinding{"a word for a number", binding("GameManager", "SelectLevel", Value("two")), "takes a number"},
        BadBinding{"a fraction for an integer", binding("GameManager", "SelectLevel", Value(1.5)),
                   "takes an integer"},
        BadBinding{"an array argument", binding("GameManager", "Quit", Value(Value::Array{})), "arg"},
        BadBinding{"unknown key", Value(Value::Map{{"target", Value("GameManager")}, {"op", Value("Quit")}, {"args", Value(1)}}),
                   "unknown key"},
        BadBinding{"no op", Value(Value::Map{{"target", Value("GameManager")}}), "op:"}));

TEST(TextTest, FieldsFromTheSceneForm) {
  Engine engine;
  CodeSceneSource scenes;
  engine.setSceneSource(&scenes);
  Text* text = nullptr;
  scenes.add("S", [&](Scene& s) { text = s.addRoot("Label").addComponent<Text>(); });
  ASSERT_TRUE(engine.loadSceneNow("S"));
  SceneRefs refs(*engine.activeScene());
  const ClassInfo& info = text->classInfo();
  EXPECT_EQ(info.findField("text")->set(*text, Value("120"), refs), "");
  EXPECT_EQ(info.findField("align")->set(*text, Value("Right"), refs), "");
  EXPECT_NE(info.findField("align")->set(*text, Value("Middle"), refs), "");
  EXPECT_EQ(text->text(), "120");
  EXPECT_EQ(text->align, Text::Align::Right);
}

}  // namespace
}  // namespace bl
