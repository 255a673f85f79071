// The layout check on small screens built in code: each kind of fault is
// found (at the sizes where it happens, in the panel state where it shows)
// and a screen that fits reports nothing.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "app/LayoutCheck.h"
#include "host/FontAtlas.h"
#include "platform/Behaviour.h"
#include "platform/Engine.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "platform/ads/HouseAds.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/DrivingControls.h"

namespace bl::test {

// A screen's behaviour holding its panel and a pair of twin buttons, as
// the game's screens hold theirs.
class LayoutProbe : public Behaviour {
 public:
  Ref<Object> Panel;
  Ref<Object> On;
  Ref<Object> Off;
};

BL_REGISTER_CLASS(LayoutProbe, [](auto& c) {
  c.field("Panel", &LayoutProbe::Panel);
  c.field("On", &LayoutProbe::On);
  c.field("Off", &LayoutProbe::Off);
});

namespace {

// Anchors and pivot are one point, so position is the distance from that point of the parent to
// the same point of the widget, with y upwards. Anchor (0, 0) at (24, 24) puts the lower left
// corner 24 units in from the parent's lower left.
Object& widget(Object& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size) {
  Object& o = parent.addChild(name);
  auto* r = o.addComponent<RectTransform>();
  r->anchorMin = r->anchorMax = r->pivot = anchor;
  r->anchoredPosition = position;
  r->sizeDelta = size;
  return o;
}
Object& button(Object& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size = {240.f, 96.f}) {
  Object& o = widget(parent, name, anchor, position, size);
  o.addComponent<Image>()->raycastTarget = true;
  o.addComponent<Button>();
  return o;
}
Object& label(Object& parent, const char* name, const char* text, Vec2 position, Vec2 size, float font = 32.f) {
  Object& o = widget(parent, name, Vec2(0.5f), position, size);
  auto* t = o.addComponent<Text>();
  t->setText(text);
  t->fontSize = font;
  return o;
}
Object& canvas(Scene& s) {
  Object& c = s.addRoot("Canvas");
  c.addComponent<Canvas>();
  return c;
}
// A full-screen panel of `alpha`, held by the screen's behaviour, shut.
Object& panel(Scene& s, Object& c, float alpha) {
  Object& p = c.addChild("Panel");
  auto* r = p.addComponent<RectTransform>();
  r->anchorMin = Vec2(0.f);
  r->anchorMax = Vec2(1.f);
  r->sizeDelta = Vec2(0.f);
  r->ignoreSafeArea = true;
  auto* image = p.addComponent<Image>();
  image->color = Vec4(0.f, 0.f, 0.f, alpha);
  image->raycastTarget = true;
  // Shut at the start, so a fault in it can show only in the state where the check opens it.
  p.setActive(false);
  s.addRoot("Screen").addComponent<LayoutProbe>()->Panel = Ref<Object>(&p);
  return p;
}

struct FaultCase {
  const char* what;
  std::function<void(Scene&)> build;
  const char* fault;  // a piece of the fault line; "" when none is expected
  const char* at;     // and of where it is reported ("" for anywhere)
};

// A screen built in code on an engine with the house adverts, and the font
// the check measures labels with.
class ScreenUnderCheck {
 public:
  // The scene source is still empty while engine_ is being built. The engine is given a pointer to
  // it, so the scene added afterwards is found by loadSceneNow. font.load runs only when a font
  // file was found.
  explicit ScreenUnderCheck(std::function<void(Scene&)> build) : engine_(services()) {
    const std::string file = host::FontAtlas::findFontFile();
    std::string error;
    fontLoaded_ = !file.empty() && font.load(file, error);
    scenes_.add("Screen", std::move(build));
    loaded_ = engine_.loadSceneNow("Screen");
  }
  // False when no font was loaded or the scene did not load; the tests skip then, since labels
  // can't be measured without a font.
  bool ready() const { return fontLoaded_ && loaded_; }
  Engine& engine() { return engine_; }

  host::FontAtlas font;
  HouseAds ads;

 private:
  Engine::Services services() {
    Engine::Services s;
    s.ads = &ads;
    s.scenes = &scenes_;
    return s;
  }
  // Declared before engine_, whose initialiser calls services() and takes the addresses of scenes_
  // and ads. Members are made in declaration order, and the engine goes before both on
  // destruction.
  CodeSceneSource scenes_;
  Engine engine_;
  bool fontLoaded_ = false, loaded_ = false;
};

class LayoutFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(LayoutFaults, AreFoundWhereTheyHappen) {
  const FaultCase& k = GetParam();
  ScreenUnderCheck screen(k.build);
  if (!screen.ready()) GTEST_SKIP() << "no DejaVu Sans to measure labels with, or the screen did not load";
  Engine& engine = screen.engine();
  engine.runFrame(1.f / 60.f);
  LayoutCheck check(engine, screen.font);
  const std::vector<std::string> faults = check.checkScene();
  std::string all;
  for (const std::string& f : faults) all += f + "\n";
  // An empty fault asks for a screen with nothing to report: one line of any kind fails the row.
  if (!*k.fault) {
    EXPECT_TRUE(faults.empty()) << k.what << ":\n" << all;
    return;
  }
  // Both pieces have to be in the same line. An empty at matches each line, since find("") gives
  // 0.
  bool found = false;
  for (const std::string& f : faults)
    found = found || (f.find(k.fault) != std::string::npos && f.find(k.at) != std::string::npos);
  EXPECT_TRUE(found) << k.what << ": no fault with \"" << k.fault << "\" at \"" << k.at << "\" in:\n" << all;
}

const FaultCase kCases[] = {
    {"a screen that fits",
     [](Scene& s) {
       Object& c = canvas(s);
       label(button(c, "Play", Vec2(0.5f), Vec2(0.f)), "Label", "PLAY", Vec2(0.f), Vec2(220.f, 80.f), 40.f);
       label(c, "Title", "BAYLINE", Vec2(0.f, 250.f), Vec2(600.f, 90.f), 64.f);
       button(c, "Back", Vec2(0.f), Vec2(24.f));
     },
     "", ""},
    {"two buttons on top of each other",
     [](Scene& s) {
       Object& c = canvas(s);
       // Back covers x 24 to 264 and y 24 to 120, Links x 140 to 380 and y 40 to 136, so they
       // share 124 by 80 units.
       button(c, "Back", Vec2(0.f), Vec2(24.f));
       button(c, "Links", Vec2(0.f), Vec2(140.f, 40.f));
     },
     "Canvas/Back: overlaps Canvas/Links", "[start]"},
    {"two buttons too close",
     [](Scene& s) {
       Object& c = canvas(s);
       // Yes ends at -122 + 120 = -2 and No begins at 122 - 120 = 2, a gap of 4 units.
       button(c, "Yes", Vec2(0.5f), Vec2(-122.f, 0.f));
       button(c, "No", Vec2(0.5f), Vec2(122.f, 0.f));
     },
     "px from Canvas/No, under 8 px", ""},
    {"a button too small to touch on a phone",
     [](Scene& s) { button(canvas(s), "Dot", Vec2(0.5f), Vec2(0.f), Vec2(56.f, 56.f)); },
     "Canvas/Dot: touch target 30x30 px, under 44 px", "390x844"},
    {"a row of cards that runs off a phone held upright",
     [](Scene& s) {
       Object& c = canvas(s);
       for (int i = 0; i < 3; ++i) {
         Object& card = button(c,
                               i == 0   ? "Mode1"
                               : i == 1 ? "Mode2"
                                        : "Mode3",
                               Vec2(0.5f), Vec2(-380.f + 380.f * static_cast<float>(i), 0.f), Vec2(330.f, 230.f));
         card.getComponent<RectTransform>()->portrait.anchoredPosition =
             Vec2(0.f, 280.f - 280.f * static_cast<float>(i));
         // The first two cards keep their stacked places for upright screens, at y 280 and 0. With
         // its own cleared, the third stays at x 380 and reaches 380 + 165 = 545 units right of
         // centre. The case above turns 56 units into 30 px on this phone, so that is near 290 px,
         // past the 195 px half-width.
         if (i == 2) card.getComponent<RectTransform>()->portrait = {};
       }
     },
     "Canvas/Mode3: partly off the screen", "[start] 390x844"},
    {"a button under the notch", [](Scene& s) { button(canvas(s), "Back", Vec2(0.f, 0.5f), Vec2(-30.f, 0.f)); },
     "Canvas/Back: partly outside the safe area", "844x390"},
    {"a label too long for its box",
     [](Scene& s) { label(canvas(s), "Name", "SUPERCALIFRAGILISTIC", Vec2(0.f), Vec2(200.f, 60.f)); }, "its box 200 px",
     "1280x720"},
    {"a button under the advert's close button", [](Scene& s) { button(canvas(s), "Back", Vec2(0.f, 1.f), Vec2(0.f)); },
     "Canvas/Back: under the advert's close button", ""},
    {"a see-through panel over the menu's title",
     [](Scene& s) {
       Object& c = canvas(s);
       label(c, "Title", "MAIN MENU", Vec2(0.f, 100.f), Vec2(600.f, 90.f), 64.f);
       // The question lies exactly on the title, and at alpha 0.5 the title still shows through.
       label(panel(s, c, 0.5f), "Question", "Leave the game?", Vec2(0.f, 100.f), Vec2(600.f, 90.f), 48.f);
     },
     "Canvas/Panel/Question: text \"Leave the game?\" over the text of Canvas/Title", "[Panel]"},
    {"an opaque panel over the menu's title",
     [](Scene& s) {
       Object& c = canvas(s);
       label(c, "Title", "MAIN MENU", Vec2(0.f, 100.f), Vec2(600.f, 90.f), 64.f);
       // The same overlap under alpha 0.95 counts as hidden, and Quit, a button behind the panel,
       // brings no report either.
       label(panel(s, c, 0.95f), "Question", "Leave the game?", Vec2(0.f, 100.f), Vec2(600.f, 90.f), 48.f);
       button(c, "Quit", Vec2(0.5f), Vec2(0.f, -100.f));
     },
     "", ""},
    {"a HUD button where the pedals are",
     [](Scene& s) {
       s.addRoot("DriveCanvas").addComponent<DrivingControls>();
       // Horn takes up 40 to 160 units from the right edge and 40 to 136 from the bottom, the
       // corner where the throttle of scheme 0 is.
       button(canvas(s), "Horn", Vec2(1.f, 0.f), Vec2(-40.f, 40.f), Vec2(120.f, 96.f));
     },
     "DriveCanvas/Throttle (scheme 0): overlaps Canvas/Horn", ""},
    {"twin buttons that stand in for each other",
     [](Scene& s) {
       Object& c = canvas(s);
       Object& on = button(c, "SoundOn", Vec2(1.f, 0.f), Vec2(-24.f, 24.f));
       // The twins share a corner and SoundOff starts inactive, so its 60-unit size can be found
       // too small only once the check shows it.
       Object& off = button(c, "SoundOff", Vec2(1.f, 0.f), Vec2(-24.f, 24.f), Vec2(60.f, 60.f));
       off.setActive(false);
       auto* probe = s.addRoot("Screen").addComponent<LayoutProbe>();
       probe->On = Ref<Object>(&on);
       probe->Off = Ref<Object>(&off);
     },
     "Canvas/SoundOff: touch target", "[start + SoundOff]"},
};

std::string caseName(const ::testing::TestParamInfo<FaultCase>& info) {
  std::string name = info.param.what;
  // GoogleTest takes only letters, digits and underscores in these names and wants them unique, so
  // each what must still differ once its other characters are replaced. The cast keeps isalnum
  // within its defined range where char is signed.
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Table, LayoutFaults, ::testing::ValuesIn(kCases), caseName);

TEST(LayoutCheckTest, BannersTheScreenShowsAreKeptClearOf) {
  ScreenUnderCheck screen([](Scene& s) {
    Object& c = canvas(s);
    button(c, "Menu", Vec2(0.f, 1.f), Vec2(130.f, -4.f));
    // At 1280x720 one unit is one pixel, as the long-label case shows, so the clock spans 280 to
    // 340 above the centre and its top is 20 px below the screen's edge.
    label(c, "Clock", "00:59", Vec2(0.f, 310.f), Vec2(200.f, 60.f));
  });
  if (!screen.ready()) GTEST_SKIP() << "no DejaVu Sans to measure labels with, or the screen did not load";
  LayoutCheck check(screen.engine(), screen.font);
  // No banner up: the corner is the screen's.
  for (const std::string& f : check.checkScene()) EXPECT_EQ(f.find("banner"), std::string::npos) << f;
  // The same check object is used again: checkScene looks at the banners anew on each call.
  screen.ads.showBanner(AdPosition::TopLeft);
  std::vector<std::string> faults = check.checkScene();
  auto has = [&](const char* piece) {
    for (const std::string& f : faults)
      if (f.find(piece) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has("Canvas/Menu: under the top-left advert banner"));
  // The clock at the top middle sits where the top banner of other screens goes.
  EXPECT_TRUE(has("Canvas/Clock: text \"00:59\" under the top advert banner"));
}

}  // namespace
}  // namespace bl::test
