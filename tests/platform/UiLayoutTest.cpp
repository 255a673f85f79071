// The canvas keeps its layout on any window shape; images fill from 0 to 1;
// button bindings from the scene file reach named operations with their
// argument, and broken bindings refuse the file; a heading shared by panels
// follows them; a button hidden from its row leaves no gap.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "kit/PlaceRect.h"
#include "platform/Behaviour.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ShowWithPanel.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace bl {
namespace {

struct AspectCase {
  const char* what;
  // In pixels; the widgets themselves are placed in canvas units, so an expected position is units
  // times scale.
  Vec2 window;
  float scale;  // the canvas follows the shorter side: 720 units across it
};

class Anchoring : public ::testing::TestWithParam<AspectCase> {};

using test::place;

// Checks both axes without stopping at the first failure. The tolerance of a hundredth of a pixel
// absorbs rounding from scales such as 768 / 720.
void expectNear(Vec2 got, Vec2 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 0.01f) << what;
  EXPECT_NEAR(got.y, want.y, 0.01f) << what;
}

TEST_P(Anchoring, CornersBarsAndCentresHoldOnEveryWindowShape) {
  const AspectCase& k = GetParam();
  Engine engine;
  CodeSceneSource scenes;
  engine.setSceneSource(&scenes);
  // Filled by the scene's builder while loadSceneNow runs, and valid as long as that scene is
  // loaded.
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
  // With the size and the lower right corner both right, the whole rectangle is fixed, so the
  // other corner needs no check of its own.
  expectNear(pause->windowRect().size(), Vec2(100.f, 50.f) * s, "pause size");
  // Window y grows downward, so the bar's top edge is the window height less its scaled height:
  // 1080 - 60 * 1.5 = 990 in the 16:9 case.
  expectNear(bar->windowRect().min, Vec2(0.f, w.y - 60.f * s), "bar top-left");
  expectNear(bar->windowRect().max, w, "bar spans the bottom");
  expectNear(dialog->windowRect().center(), w * 0.5f, "dialog centred");
  expectNear(dialog->windowRect().size(), Vec2(400.f, 300.f) * s, "dialog size");
  // The lower right corner of the button, from the middle of the window: half its width to the
  // right, half the dialog's height down, then 10 units back up. At 1920x1080 that is 960 + 90 =
  // 1050 and 540 + 225 - 15 = 750.
  expectNear(ok->windowRect().max - Vec2(0.f, 0.f), Vec2(w.x * 0.5f + 60.f * s, w.y * 0.5f + 150.f * s - 10.f * s),
             "ok");
}

// The scale is the shorter side over 720, so the phone gives 1080 / 720 = 1.5 both ways up,
// although its long side is far from 16:9.
INSTANTIATE_TEST_SUITE_P(Table, Anchoring,
                         ::testing::Values(AspectCase{"16:9", {1920.f, 1080.f}, 1.5f},
                                           AspectCase{"4:3", {1024.f, 768.f}, 768.f / 720.f},
                                           AspectCase{"tall phone, landscape", {2340.f, 1080.f}, 1.5f},
                                           AspectCase{"tall phone, portrait", {1080.f, 2340.f}, 1.5f}));

TEST(CanvasTest, MatchPicksWidthOrHeight) {
  Canvas c;
  c.matchWidthOrHeight = 0.f;
  // A match of 0 takes the width, 2560 / 1280 = 2, and a match of 1 takes the height, 720 / 720 =
  // 1.
  EXPECT_FLOAT_EQ(c.scaleFor(Vec2(2560.f, 720.f)), 2.f);
  c.matchWidthOrHeight = 1.f;
  EXPECT_FLOAT_EQ(c.scaleFor(Vec2(2560.f, 720.f)), 1.f);
  // Upright, the reference turns (720 across, 1280 down) and so does the
  // match: 1 still follows the shorter side, 0 the longer one.
  EXPECT_FLOAT_EQ(c.scaleFor(Vec2(390.f, 844.f)), 390.f / 720.f);
  // The canvas size is the window divided by the scale: 390 / (390 / 720) gives back 720 units
  // across.
  EXPECT_FLOAT_EQ(c.sizeFor(Vec2(390.f, 844.f)).x, 720.f);
  c.matchWidthOrHeight = 0.f;
  EXPECT_FLOAT_EQ(c.scaleFor(Vec2(390.f, 844.f)), 844.f / 1280.f);
  c.matchWidthOrHeight = 0.5f;
  // Halfway is the geometric mean of the two ratios, about 0.5976. The plain average would be
  // about 0.6005, which the tolerance tells apart.
  EXPECT_NEAR(c.scaleFor(Vec2(390.f, 844.f)), std::sqrt(390.f / 720.f * 844.f / 1280.f), 1e-5f);
  // A minimised window never divides by zero.
  EXPECT_FLOAT_EQ(c.scaleFor(Vec2(0.f, 0.f)), 1.f);
}

struct FillCase {
  float set;
  float stored;
};

class FillAmounts : public ::testing::TestWithParam<FillCase> {};

// The amount is read back through the getter, so the clamp has to happen when it is set or read,
// before a drawing step could see a value out of range.
TEST_P(FillAmounts, ClampedToZeroToOne) {
  Image img;
  img.setFillAmount(GetParam().set);
  EXPECT_FLOAT_EQ(img.fillAmount(), GetParam().stored) << GetParam().set;
}

// Not-a-number needs its own row because comparisons with it are false, so an ordinary clamp would
// let it through; it has to end as 0. Infinity clamps like any other large value.
INSTANTIATE_TEST_SUITE_P(Table, FillAmounts,
                         ::testing::Values(FillCase{0.35f, 0.35f}, FillCase{0.f, 0.f}, FillCase{1.f, 1.f},
                                           FillCase{-0.2f, 0.f}, FillCase{1.7f, 1.f},
                                           FillCase{std::numeric_limits<float>::quiet_NaN(), 0.f},
                                           FillCase{std::numeric_limits<float>::infinity(), 1.f}));

TEST(ImageTest, FillShapesFollowTheMethod) {
  Image img;
  // The rectangle is 200 wide and 40 high, so a quarter is 50 across or 10 up: the max corner
  // moves to x = 100 + 50 = 150 or to y = 50 + 10 = 60, while min stays put.
  const UiRect full{Vec2(100.f, 50.f), Vec2(300.f, 90.f)};
  img.setFillAmount(0.25f);
  img.fillMethod = Image::FillMethod::Horizontal;
  EXPECT_EQ(img.filledRect(full).max, Vec2(150.f, 90.f));
  EXPECT_EQ(img.filledDegrees(), 360.f);
  img.fillMethod = Image::FillMethod::Vertical;
  EXPECT_EQ(img.filledRect(full).max, Vec2(300.f, 60.f));
  EXPECT_EQ(img.filledRect(full).min, full.min);
  // A radial fill leaves the rectangle whole and shows in the angle instead, 360 * 0.25 = 90
  // degrees. The other methods report the full circle.
  img.fillMethod = Image::FillMethod::Radial;
  EXPECT_EQ(img.filledRect(full).max, full.max);
  EXPECT_FLOAT_EQ(img.filledDegrees(), 90.f);
}

// What the scene loader offers: objects of one scene by path.
class SceneRefs : public LoadContext {
 public:
  explicit SceneRefs(Scene& s) : scene_(s) {}
  // A failed lookup reports through both channels, null and a message. The field setter passes the
  // reason on, and the bad binding cases look for the words "no object" in it.
  Object* findObject(std::string_view path, std::string& error) override {
    Object* o = scene_.find(path);
    if (!o) error = "no object \"" + std::string(path) + "\"";
    return o;
  }
  // Refuses every asset, which is enough here because the forms set through this context name
  // none.
  Asset* findAsset(std::string_view, std::string_view name, std::string& error) override {
    error = "no asset \"" + std::string(name) + "\"";
    return nullptr;
  }
  // Takes the scene's first root, so the scene must have at least one.
  Object& currentObject() override { return *scene_.roots().front(); }

 private:
  Scene& scene_;
};

// The operations cover the kinds of argument a binding can carry here: text, a whole number, a
// fraction and none. Each leaves a line that shows the value after conversion.
class Dispatcher : public Behaviour {
 public:
  std::vector<std::string> got;
  void OnButtonClick(const std::string& name) { got.push_back("click " + name); }
  void SelectLevel(int level) { got.push_back("level " + std::to_string(level)); }
  void SetVolume(float v) { got.push_back("volume " + std::to_string(v)); }
  void Quit() { got.push_back("quit"); }
};
// These strings are what the "op" entries of the bindings are looked up by; a name left out here
// is refused as an unknown operation.
BL_REGISTER_CLASS(Dispatcher, [](auto& c) {
  c.op("OnButtonClick", &Dispatcher::OnButtonClick);
  c.op("SelectLevel", &Dispatcher::SelectLevel);
  c.op("SetVolume", &Dispatcher::SetVolume);
  c.op("Quit", &Dispatcher::Quit);
});

// Builds a binding in the form a scene file gives it. Without the third parameter the "arg" key is
// absent altogether, not present and empty.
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
  // Goes through the field's registered setter, the way a loader would, instead of writing onClick
  // directly. The result is empty on success and otherwise holds the reason.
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
  // press queues the click and the next frame runs all four bindings, so the order in got is the
  // order of the array.
  ASSERT_TRUE(engine.system<UiSystem>().press(*button));
  engine.runFrame(1.f / 60.f);
  EXPECT_EQ(dispatcher->got,
            (std::vector<std::string>{"click Pause", "level 7", "volume " + std::to_string(0.5f), "quit"}));
  // The getter writes the same form back.
  Value back = button->classInfo().findField("onClick")->get(*button);
  ASSERT_TRUE(back.isArray());
  // Reads the second binding: the whole number 7 comes back as a plain number, and the target
  // comes back as its path and not as a reference.
  EXPECT_EQ(back.asArray()[1].find("arg")->asNumber(), 7.0);
  EXPECT_EQ(back.asArray()[0].find("target")->asString(), "GameManager");
}

struct BadBinding {
  const char* what;
  Value binding;
  const char* says;  // part of the message
};

// BindingTest is already a gtest fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class BadBindings : public BindingTest, public ::testing::WithParamInterface<BadBinding> {};

TEST_P(BadBindings, AreRefusedWithTheReason) {
  std::string err = fill(Value(Value::Array{GetParam().binding}));
  EXPECT_NE(err.find(GetParam().says), std::string::npos) << GetParam().what << ": " << err;
  // A refused list must leave the button without bindings, not with a half-read one.
  EXPECT_TRUE(button->onClick.empty());
}

// The cases are strict where a loader might be tempted to guess: 1.5 is not cut to 1 for an
// integer, an array is refused even for an operation that takes nothing, and the misspelt key
// "args" is an error instead of being ignored.
INSTANTIATE_TEST_SUITE_P(
    Table, BadBindings,
    ::testing::Values(
        BadBinding{"missing target", binding("Nobody", "Quit"), "no object"},
        BadBinding{"unknown operation", binding("GameManager", "Explode"), "has an operation \"Explode\""},
        BadBinding{"a word for a number", binding("GameManager", "SelectLevel", Value("two")), "takes a number"},
        BadBinding{"a fraction for an integer", binding("GameManager", "SelectLevel", Value(1.5)), "takes an integer"},
        BadBinding{"an array argument", binding("GameManager", "Quit", Value(Value::Array{})), "arg"},
        BadBinding{"unknown key",
                   Value(Value::Map{{"target", Value("GameManager")}, {"op", Value("Quit")}, {"args", Value(1)}}),
                   "unknown key"},
        BadBinding{"no op", Value(Value::Map{{"target", Value("GameManager")}}), "op:"}));

// A card that stands in a row on a screen lying on its side and moves to
// a column on one held upright; a back button in the bottom-left corner; a
// dimming panel that reaches the screen's edges round an OK button.
struct SafeCase {
  const char* what;
  Vec2 window;
  // In window pixels like the window itself, so they are not multiplied by the canvas scale.
  Insets insets;
};

class SafeAreaAndTurn : public ::testing::TestWithParam<SafeCase> {};

TEST_P(SafeAreaAndTurn, WidgetsKeepToTheSafeAreaAndTakeTheirUprightPlace) {
  const SafeCase& k = GetParam();
  Engine engine;
  CodeSceneSource scenes;
  engine.setSceneSource(&scenes);
  RectTransform *card = nullptr, *back = nullptr, *dim = nullptr, *ok = nullptr;
  scenes.add("Menu", [&](Scene& s) {
    Object& canvas = s.addRoot("Canvas");
    canvas.addComponent<Canvas>();
    card = place(canvas.addChild("Card"), Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(-300.f, 0.f), Vec2(260.f, 300.f));
    // Only the position and size differ when upright. The anchors and the pivot are left unset and
    // so keep their sideways values.
    card->portrait.anchoredPosition = Vec2(0.f, 400.f);
    card->portrait.sizeDelta = Vec2(600.f, 200.f);
    back = place(canvas.addChild("Back"), Vec2(0.f), Vec2(0.f), Vec2(0.f), Vec2(20.f), Vec2(180.f, 90.f));
    Object& panel = canvas.addChild("Panel");
    dim = place(panel, Vec2(0.f), Vec2(1.f), Vec2(0.5f), Vec2(0.f), Vec2(0.f));
    // The flag belongs to the panel alone: its child Ok does not set it and is expected inside the
    // safe area, although its parent reaches past it.
    dim->ignoreSafeArea = true;
    ok = place(panel.addChild("Ok"), Vec2(0.5f, 0.f), Vec2(0.5f, 0.f), Vec2(0.5f, 0.f), Vec2(0.f), Vec2(200.f, 90.f));
  });
  ASSERT_TRUE(engine.loadSceneNow("Menu"));
  auto& ui = engine.system<UiSystem>();
  ui.setWindowSize(k.window);
  // The insets are set before the layout, since they decide where the anchors lie.
  ui.setSafeInsets(k.insets);
  ui.layout();
  // The default canvas follows the shorter side, whichever way the screen is held.
  const float s = std::min(k.window.x, k.window.y) / 720.f;
  const UiRect safe = ui.safeArea();
  // The safe area is in window pixels from the top left, so the left and top insets form its min
  // corner and the other two are taken off the window size.
  EXPECT_EQ(safe.min, Vec2(k.insets.left, k.insets.top)) << k.what;
  EXPECT_EQ(safe.max, k.window - Vec2(k.insets.right, k.insets.bottom)) << k.what;

  // 20 units in from the safe area's bottom-left corner, not the screen's.
  expectNear(back->windowRect().min, Vec2(safe.min.x + 20.f * s, safe.max.y - 110.f * s), "back");
  // The dimming panel covers the whole screen; its button keeps to the safe area.
  expectNear(dim->windowRect().min, Vec2(0.f), "panel from the corner");
  expectNear(dim->windowRect().max, k.window, "panel to the corner");
  // Ok has no offset from the bottom, so its lower edge sits exactly on the safe area's: 844 - 34
  // = 810 for the upright phone, not 844 where the panel ends.
  EXPECT_NEAR(ok->windowRect().max.y, safe.max.y, 0.01f) << k.what;
  // The card: its landscape place, or the upright one.
  const Vec2 middle = safe.center();
  if (k.window.y > k.window.x) {
    // Canvas y grows upward and window y downward, so 400 units up are subtracted. On the upright
    // phone the safe middle is at 428.5, the scale is 390 / 720, and the card's centre lands at
    // about 211.8.
    expectNear(card->windowRect().center(), middle - Vec2(0.f, 400.f * s), "card upright");
    expectNear(card->windowRect().size(), Vec2(600.f, 200.f) * s, "card upright size");
  } else {
    // Sideways the upright values must have no effect: the card is back 300 units left of the safe
    // middle with its own size.
    expectNear(card->windowRect().center(), middle - Vec2(300.f * s, 0.f), "card sideways");
    expectNear(card->windowRect().size(), Vec2(260.f, 300.f) * s, "card sideways size");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SafeAreaAndTurn,
    ::testing::Values(SafeCase{"phone upright, notch and home bar", {390.f, 844.f}, {0.f, 47.f, 0.f, 34.f}},
                      SafeCase{"phone sideways, notch on the left", {844.f, 390.f}, {47.f, 0.f, 47.f, 21.f}},
                      SafeCase{"desktop margin", {1280.f, 720.f}, Insets::uniform(8.f)},
                      SafeCase{"no insets", {1024.f, 768.f}, {}}),
    [](const ::testing::TestParamInfo<SafeCase>& info) {
      // gtest accepts only letters, digits and underscores in a case name, so everything else is
      // replaced. Two descriptions that differ only in punctuation would then clash.
      std::string name = info.param.what;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

TEST(RectTransformTest, TheUprightPlacementFromTheSceneForm) {
  Engine engine;
  CodeSceneSource scenes;
  engine.setSceneSource(&scenes);
  RectTransform* rect = nullptr;
  scenes.add("S", [&](Scene& s) { rect = s.addRoot("Card").addComponent<RectTransform>(); });
  ASSERT_TRUE(engine.loadSceneNow("S"));
  SceneRefs refs(*engine.activeScene());
  const FieldInfo* portrait = rect->classInfo().findField("portrait");
  ASSERT_NE(portrait, nullptr);
  Value form(Value::Map{{"anchoredPosition", Value(Value::Array{Value(0.0), Value(-120.0)})},
                        {"sizeDelta", Value(Value::Array{Value(640.0), Value(96.0)})}});
  EXPECT_EQ(portrait->set(*rect, form, refs), "");
  // Each placement field is optional, so being set is a separate fact from its value and has to be
  // checked before it is read.
  ASSERT_TRUE(rect->portrait.anchoredPosition && rect->portrait.sizeDelta);
  EXPECT_EQ(*rect->portrait.sizeDelta, Vec2(640.f, 96.f));
  EXPECT_FALSE(rect->portrait.anchorMin) << "fields not given keep the landscape value";
  // The getter writes just the two fields that were given, so saving does not freeze the inherited
  // ones into the upright form.
  EXPECT_EQ(portrait->get(*rect).asMap().size(), 2u);
  EXPECT_NE(portrait->set(*rect, Value(Value::Map{{"position", Value(Value::Array{Value(1.0), Value(2.0)})}}), refs)
                .find("unknown placement field"),
            std::string::npos);
  // A known field with the wrong kind of value is refused, and so is a form that is not a map at
  // all in the check below.
  EXPECT_NE(portrait->set(*rect, Value(Value::Map{{"pivot", Value("middle")}}), refs), "");
  EXPECT_NE(portrait->set(*rect, Value(3.0), refs), "");
}

// A row of buttons along the bottom edge, the way the menus lay them out.
struct RowCase {
  const char* what;
  std::vector<float> xs;    // flat positions, the last one hidden
  std::vector<float> want;  // where the others stand after
};

class HideFromRow : public ::testing::TestWithParam<RowCase> {};

TEST_P(HideFromRow, TheRestOfTheRowIsCentredWhereTheRowWas) {
  const RowCase& c = GetParam();
  Engine engine;
  // The scene is made directly, without loading, because hiding works on the placement fields and
  // needs no layout.
  Scene scene(engine, "Menu", 0);
  Object& canvas = scene.addRoot("Canvas");
  std::vector<RectTransform*> row;
  for (float x : c.xs)
    row.push_back(place(canvas.addChild("Button"), {0.5f, 0.f}, {0.5f, 0.f}, {0.5f, 0.f}, {x, 24.f}, {240.f, 96.f}));
  // Placed off centre at x = 40 and on another line, 144 against 24, so that being swept along
  // with the row would show.
  RectTransform* above =
      place(canvas.addChild("Play"), {0.5f, 0.f}, {0.5f, 0.f}, {0.5f, 0.f}, {40.f, 144.f}, {240.f, 96.f});
  row.back()->hideFromRow();
  EXPECT_FALSE(row.back()->object().activeSelf());
  // Written as i + 1 < size so that the last button, the hidden one, is left out. A row of one
  // makes no pass, and there the check is just that hiding it works.
  for (size_t i = 0; i + 1 < row.size(); ++i) {
    EXPECT_FLOAT_EQ(row[i]->anchoredPosition.x, c.want[i]) << c.what << ", button " << i;
    EXPECT_FLOAT_EQ(row[i]->anchoredPosition.y, 24.f);
  }
  EXPECT_EQ(above->anchoredPosition, Vec2(40.f, 144.f)) << "a button on another line stays";
}

// The remaining buttons shift together until their middle is where the full row's was. For three,
// -260 and 0 have their middle at -130 and the row had it at 0, so both move by 130. With the
// middle one gone, -260 and 260 are already centred and stay.
INSTANTIATE_TEST_SUITE_P(Table, HideFromRow,
                         ::testing::Values(RowCase{"pair", {-130.f, 130.f}, {0.f}},
                                           RowCase{"pair, left one hidden", {130.f, -130.f}, {0.f}},
                                           RowCase{"three", {-260.f, 0.f, 260.f}, {-130.f, 130.f}},
                                           RowCase{"middle of three", {-260.f, 260.f, 0.f}, {-260.f, 260.f}},
                                           RowCase{"alone", {-130.f}, {}}));

TEST(HideFromRowTest, EachOrientationClosesItsOwnRowAndHiddenTwinsMoveToo) {
  Engine engine;
  Scene scene(engine, "Menu", 0);
  Object& canvas = scene.addRoot("Canvas");
  // An empty upright position means the button follows its flat one when upright. The upright size
  // is set for all, so a button can have a portrait size without a portrait position.
  auto button = [&](const char* name, float x, std::optional<Vec2> upright) {
    RectTransform* r = place(canvas.addChild(name), {0.5f, 0.f}, {0.5f, 0.f}, {0.5f, 0.f}, {x, 24.f}, {240.f, 96.f});
    r->portrait.anchoredPosition = upright;
    r->portrait.sizeDelta = Vec2(300.f, 96.f);
    return r;
  };
  // Sound on and off share a place, one of them shown at a time.
  RectTransform* on = button("SoundOn", -130.f, Vec2(-162.f, 264.f));
  RectTransform* off = button("SoundOff", -130.f, Vec2(-162.f, 264.f));
  // An inactive twin must still move with the row, or it would appear at the old place once it is
  // switched on.
  off->object().setActive(false);
  // Beside them sideways, but on a line of its own when upright.
  RectTransform* rate = button("Rate", -390.f, Vec2(0.f, 400.f));
  // Upright on their line, sideways elsewhere, its upright place following
  // the flat one.
  RectTransform* store = button("Store", 162.f - 324.f, std::nullopt);
  store->anchoredPosition.y = 264.f;
  RectTransform* quit = button("Quit", 130.f, Vec2(162.f, 264.f));
  quit->hideFromRow();
  // Sideways the row -390, -130, 130 stood centred about -130; without
  // quit it is again.
  EXPECT_FLOAT_EQ(on->anchoredPosition.x, 0.f);
  EXPECT_FLOAT_EQ(off->anchoredPosition.x, 0.f);
  // The two left, at -390 and -130, have their middle at -260, so both move by 130: -390 becomes
  // -260 and -130 becomes 0.
  EXPECT_FLOAT_EQ(rate->anchoredPosition.x, -260.f);
  EXPECT_EQ(*rate->portrait.anchoredPosition, Vec2(0.f, 400.f));
  // Upright the row -162, -162 (store), 162 loses 162: centred about 0.
  EXPECT_FLOAT_EQ(on->portrait.anchoredPosition->x, 0.f);
  EXPECT_FLOAT_EQ(off->portrait.anchoredPosition->x, 0.f);
  EXPECT_EQ(store->anchoredPosition, Vec2(-162.f, 264.f)) << "not on the sideways row";
  // Closing the upright row has to give the store an upright position of its own. Moving the flat
  // one it followed would have shifted it sideways too.
  ASSERT_TRUE(store->portrait.anchoredPosition);
  EXPECT_EQ(*store->portrait.anchoredPosition, Vec2(0.f, 264.f));
}

TEST(TextTest, AHeadingInCapitalsKeepsItsText) {
  Text text;
  text.setText("Level Failed");
  EXPECT_EQ(text.shown(), "Level Failed");
  // Capitals are applied when the shown text is asked for, so the flag can be set after the text
  // and works on later texts as well.
  text.upperCase = true;
  EXPECT_EQ(text.shown(), "LEVEL FAILED");
  EXPECT_EQ(text.text(), "Level Failed") << "what the behaviour wrote stays as it was";
  text.setText("Zone 3: go!");
  EXPECT_EQ(text.shown(), "ZONE 3: GO!");
}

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
  // An unknown word is refused, and the alignment set just before must survive it, as the last
  // check confirms.
  EXPECT_NE(info.findField("align")->set(*text, Value("Middle"), refs), "");
  EXPECT_EQ(text->text(), "120");
  EXPECT_EQ(text->align, Text::Align::Right);
}

// Two panels share one heading: it shows with either, stays while the other
// is still up, and goes with the last one; also when the scene goes.
TEST(ShowWithPanelTest, ASharedHeadingFollowsItsPanels) {
  Engine engine;
  CodeSceneSource scenes;
  engine.setSceneSource(&scenes);
  // The builder fills these at each load of "Hud", so after the second load they point at the new
  // objects.
  Object *pause = nullptr, *failure = nullptr, *heading = nullptr;
  scenes.add("Hud", [&](Scene& s) {
    Object& canvas = s.addRoot("Canvas");
    canvas.addComponent<Canvas>();
    pause = &canvas.addChild("Pause");
    failure = &canvas.addChild("Failure");
    heading = &canvas.addChild("Heading");
    for (Object* panel : {pause, failure}) {
      // The panels are off before they get the component, so the heading starts with no panel
      // holding it up.
      panel->setActive(false);
      panel->addComponent<ShowWithPanel>()->shown = Ref<Object>(heading);
    }
    heading->setActive(false);
  });
  scenes.add("Empty", [](Scene&) {});
  std::string error;
  ASSERT_TRUE(engine.loadSceneNow("Hud", &error)) << error;
  struct Step {
    // The address of the variable rather than the object, so a step reads whichever object the
    // builder stored last.
    Object** panel;
    bool on;
    bool headingShown;
  } steps[] = {{&pause, true, true},    {&pause, false, false}, {&failure, true, true}, {&pause, true, true},
               {&failure, false, true}, {&pause, false, false}, {&failure, true, true}};
  // The fourth step puts both panels up, the fifth takes one away and the heading must stay, and
  // the sixth takes the last. The seventh leaves Failure up on purpose, so the scene is unloaded
  // while the heading is still held.
  for (const Step& step : steps) {
    (*step.panel)->setActive(step.on);
    EXPECT_EQ(heading->activeSelf(), step.headingShown) << (*step.panel)->name() << (step.on ? " shown" : " hidden");
  }
  ASSERT_TRUE(engine.loadSceneNow("Empty", &error)) << error;
  // The next scene's panels start with nothing of the old one left over.
  ASSERT_TRUE(engine.loadSceneNow("Hud", &error)) << error;
  // If Failure from the old scene still counted, hiding Pause here would leave the heading up.
  pause->setActive(true);
  pause->setActive(false);
  EXPECT_FALSE(heading->activeSelf());
}

}  // namespace
}  // namespace bl
