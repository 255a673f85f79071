// Touches reach the topmost pressable button; panels marked as raycast
// targets block what lies under them; a click needs press and release on
// the same button and runs after the behaviours' update.
#include <gtest/gtest.h>

#include <functional>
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
#include "platform/ui/UiSystem.h"

namespace bl {
namespace {

using test::place;

// Canvas 1280x720 shown in a 1280x720 window (scale 1):
//   Back   bottom-left, canvas (50,50)-(150,150)  = window (50,570)-(150,670)
//   Play   centre, (540,310)-(740,410), with a child label that is a raycast image
//   Over   a later sibling over Play's right half, (640,310)-(840,410)
//   Deco   a full-screen picture that takes no touches
//   Panel  a full-screen raycast image, off unless a case turns it on
// and a second canvas, first in the scene but with sortOrder 1, holding
//   Popup  (400,300)-(560,420), over Play's left edge
void buildMenu(Scene& s) {
  Object& top = s.addRoot("Top");
  top.addComponent<Canvas>()->sortOrder = 1;
  Object& popup = top.addChild("Popup");
  place(popup, Vec2(0.f), Vec2(0.f), Vec2(0.f), Vec2(400.f, 300.f), Vec2(160.f, 120.f));
  popup.addComponent<Button>();
  // Popup's right edge stands at x = 560 and an edge counts as a hit, so left on it would take the
  // touches at (560,360) that several cases aim at Play. The cases that need it switch it on
  // themselves.
  popup.setActive(false);

  Object& canvas = s.addRoot("Canvas");
  canvas.addComponent<Canvas>();
  Object& back = canvas.addChild("Back");
  place(back, Vec2(0.f), Vec2(0.f), Vec2(0.f), Vec2(50.f), Vec2(100.f));
  back.addComponent<Button>();
  Object& play = canvas.addChild("Play");
  // Anchors and pivot in the middle with no offset give 640 ± 100 across and 360 ± 50 down. Over
  // uses the same anchors with 100 added to x, which is what makes the two overlap between x = 640
  // and x = 740.
  place(play, Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0.f), Vec2(200.f, 100.f));
  play.addComponent<Button>();
  play.addComponent<Image>();
  // The label is not given a rectangle through place, and the touches at (560,360) show it
  // covering Play there. A touch on it counts for Play while Play can be pressed, and is swallowed
  // when Play is locked.
  play.addChild("Label").addComponent<Image>()->raycastTarget = true;
  Object& over = canvas.addChild("Over");
  place(over, Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(100.f, 0.f), Vec2(200.f, 100.f));
  over.addComponent<Button>();
  // Deco comes after the buttons and so lies over all of them. Its raycastTarget stays at the
  // default, and the cases that expect Play, Over or Back would come back empty if that default
  // blocked touches.
  Object& deco = canvas.addChild("Deco");
  place(deco, Vec2(0.f), Vec2(1.f), Vec2(0.5f), Vec2(0.f), Vec2(0.f));
  deco.addComponent<Image>();
  Object& panel = canvas.addChild("Panel");
  // Anchors from 0 to 1 with a zero size stretch the panel over the whole canvas, so whether it
  // blocks depends on its active state and its raycast flag, not on the point a case picks.
  place(panel, Vec2(0.f), Vec2(1.f), Vec2(0.5f), Vec2(0.f), Vec2(0.f));
  panel.addComponent<Image>()->raycastTarget = true;
  panel.setActive(false);
}

// One row of the table. The change runs on the freshly loaded menu before it is laid out; a null
// change tests the menu as built.
struct HitCase {
  const char* what;
  std::function<void(Scene&)> change;
  Vec2 point;            // window pixels, origin top-left
  const char* expected;  // the button's object name, "" for none
};

class HitTable : public ::testing::TestWithParam<HitCase> {};

// The path must name an object that exists in the scene, because the result of find is used
// without a check.
Button* buttonOf(Scene& s, const char* path) { return s.find(path)->getComponent<Button>(); }

// Each case gets its own engine and menu, so a change cannot leak into the next row. No frame runs
// here: the window size is set and layout called by hand, in that order and after the change, so
// that hitTest answers for the changed tree.
TEST_P(HitTable, TopmostPressableButtonOrNothing) {
  Engine engine;
  CodeSceneSource scenes;
  engine.setSceneSource(&scenes);
  scenes.add("Menu", [](Scene& s) { buildMenu(s); });
  ASSERT_TRUE(engine.loadSceneNow("Menu"));
  Scene& s = *engine.activeScene();
  if (GetParam().change) GetParam().change(s);
  auto& ui = engine.system<UiSystem>();
  ui.setWindowSize(Vec2(1280.f, 720.f));
  ui.layout();
  Button* hit = ui.hitTest(GetParam().point);
  // A null hit becomes an empty string, which lets the rows that expect no button use the same
  // comparison as the others.
  EXPECT_EQ(hit ? hit->object().name() : std::string(), GetParam().expected) << GetParam().what;
}

// The points are chosen by the overlaps: (560,360) lies on Play left of Over, (700,360) lies on
// both, and (545,360) lies on Play and Popup. For the y direction, window y 620 is canvas y 720 -
// 620 = 100, inside Back's 50 to 150, while window y 100 is canvas y 620, far above it.
INSTANTIATE_TEST_SUITE_P(Table, HitTable,
                         ::testing::Values(HitCase{"play, through its own label", nullptr, {560.f, 360.f}, "Play"},
                                           HitCase{"the later sibling is on top", nullptr, {700.f, 360.f}, "Over"},
                                           HitCase{"a locked button lets the touch through",
                                                   [](Scene& s) { buttonOf(s, "Canvas/Over")->setInteractable(false); },
                                                   {700.f, 360.f},
                                                   "Play"},
                                           HitCase{"a disabled button lets the touch through",
                                                   [](Scene& s) { buttonOf(s, "Canvas/Over")->setEnabled(false); },
                                                   {700.f, 360.f},
                                                   "Play"},
                                           HitCase{"a hidden button is not there",
                                                   [](Scene& s) { s.find("Canvas/Over")->setActive(false); },
                                                   {700.f, 360.f},
                                                   "Play"},
                                           HitCase{"a locked button's raycast label blocks",
                                                   [](Scene& s) { buttonOf(s, "Canvas/Play")->setInteractable(false); },
                                                   {560.f, 360.f},
                                                   ""},
                                           HitCase{"a panel over the menu blocks it",
                                                   [](Scene& s) { s.find("Canvas/Panel")->setActive(true); },
                                                   {560.f, 360.f},
                                                   ""},
                                           HitCase{"a panel that takes no touches does not block",
                                                   [](Scene& s) {
                                                     // The panel is switched on as in the case before, so
                                                     // the raycast flag is the one difference that lets
                                                     // Play be reached.
                                                     s.find("Canvas/Panel")->setActive(true);
                                                     s.find("Canvas/Panel")->getComponent<Image>()->raycastTarget =
                                                         false;
                                                   },
                                                   {560.f, 360.f},
                                                   "Play"},
                                           HitCase{"empty space", nullptr, {1000.f, 100.f}, ""},
                                           HitCase{"window y grows downward", nullptr, {100.f, 620.f}, "Back"},
                                           HitCase{"the mirrored point misses", nullptr, {100.f, 100.f}, ""},
                                           HitCase{
                                               "the edge of a button still hits it", nullptr, {150.f, 570.f}, "Back"},
                                           HitCase{"a higher canvas is above, wherever it stands in the scene",
                                                   [](Scene& s) { s.find("Top/Popup")->setActive(true); },
                                                   {545.f, 360.f},
                                                   "Popup"},
                                           HitCase{"a panel in a lower canvas cannot block a higher one",
                                                   [](Scene& s) {
                                                     // With both on, Panel covers the point and would
                                                     // block Play there, but Popup's canvas is asked
                                                     // first because its sortOrder is higher.
                                                     s.find("Top/Popup")->setActive(true);
                                                     s.find("Canvas/Panel")->setActive(true);
                                                   },
                                                   {545.f, 360.f},
                                                   "Popup"}));

// The tree changes here after a layout already stands, and each change is followed by a frame, so
// a layout kept from before the change would give the wrong button.
TEST(UiSystemTest, ACanvasSwitchedOnLaterTakesTouches) {
  Engine engine;
  CodeSceneSource scenes;
  engine.setSceneSource(&scenes);
  scenes.add("Menu", [](Scene& s) { buildMenu(s); });
  ASSERT_TRUE(engine.loadSceneNow("Menu"));
  auto& ui = engine.system<UiSystem>();
  ui.setWindowSize(Vec2(1280.f, 720.f));
  engine.runFrame(0.02f);
  Object& dialog = engine.activeScene()->addRoot("Dialog");
  // The dialog is switched off before it gets its canvas, so its sortOrder of 5 must not matter
  // until it is switched on.
  dialog.setActive(false);
  dialog.addComponent<Canvas>()->sortOrder = 5;
  Object& yes = dialog.addChild("Yes");
  yes.addComponent<Button>();  // no rectangle: the whole canvas
  engine.runFrame(0.02f);
  Button* hit = ui.hitTest(Vec2(560.f, 360.f));
  EXPECT_EQ(hit ? hit->object().name() : "", "Play");
  dialog.setActive(true);
  engine.runFrame(0.02f);
  hit = ui.hitTest(Vec2(560.f, 360.f));
  EXPECT_EQ(hit ? hit->object().name() : "", "Yes");
  // The menu beneath was not touched, so once the dialog is gone the same point has to reach Play
  // again.
  engine.activeScene()->destroy(dialog);
  engine.runFrame(0.02f);
  hit = ui.hitTest(Vec2(560.f, 360.f));
  EXPECT_EQ(hit ? hit->object().name() : "", "Play");
}

// Counts the clicks bound to it.
class ClickTarget : public Behaviour {
 public:
  // One entry for each operation called, in call order, so the tests can check the count, the
  // sequence and the argument together.
  std::vector<std::string> got;
  // Makes update hide toHide, which places the hiding between a queued press and the moment its
  // click would run.
  bool hideOnUpdate = false;
  Ref<Object> toHide;
  void update() override {
    if (hideOnUpdate && toHide) toHide->setActive(false);
  }
  void OnButtonClick(const std::string& name) { got.push_back(name); }
  void Pick(int n) { got.push_back("pick " + std::to_string(n)); }
};
// Bindings name an operation by string, so the names registered here must match the ones the tests
// put into ButtonBinding.
BL_REGISTER_CLASS(ClickTarget, [](auto& c) {
  c.op("OnButtonClick", &ClickTarget::OnButtonClick);
  c.op("Pick", &ClickTarget::Pick);
});

class ClickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.setSceneSource(&scenes);
    // The builder runs when the scene is loaded, not when it is added, so target stays null until
    // loadSceneNow below has succeeded.
    scenes.add("Menu", [this](Scene& s) {
      buildMenu(s);
      target = s.addRoot("Manager").addComponent<ClickTarget>();
      // Each button passes its own name as the argument, so the entries in got tell which button
      // was clicked.
      for (const char* name : {"Play", "Back", "Over"})
        buttonOf(s, (std::string("Canvas/") + name).c_str())
            ->onClick.push_back(ButtonBinding{Ref<Object>(&target->object()), "OnButtonClick", std::string(name)});
    });
    ASSERT_TRUE(engine.loadSceneNow("Menu"));
    engine.system<UiSystem>().setWindowSize(Vec2(1280.f, 720.f));
  }
  // One pointer state and one frame: presses, releases and clicks are handled inside runFrame, so
  // the checks after a call see the finished frame.
  void pointer(Vec2 at, bool held) {
    engine.input().setPointer(at, held);
    engine.runFrame(1.f / 60.f);
  }
  Scene& scene() { return *engine.activeScene(); }
  Engine engine;
  CodeSceneSource scenes;
  // Points into the loaded scene, so it must not be used once the Manager object has been
  // destroyed.
  ClickTarget* target = nullptr;
};

TEST_F(ClickTest, PressAndReleaseOnTheButtonClicksOnceAfterUpdate) {
  pointer({560.f, 360.f}, true);
  EXPECT_TRUE(buttonOf(scene(), "Canvas/Play")->pressed());
  EXPECT_TRUE(target->got.empty());
  // The release is 5 pixels right and 2 down from the press but still on Play, so a small slip
  // does not cancel the click.
  pointer({565.f, 362.f}, false);
  EXPECT_EQ(target->got, std::vector<std::string>{"Play"});
  EXPECT_FALSE(buttonOf(scene(), "Canvas/Play")->pressed());
  // A further frame with the pointer still up must not repeat the click.
  pointer({565.f, 362.f}, false);
  EXPECT_EQ(target->got.size(), 1u);
}

TEST_F(ClickTest, DraggingOffTheButtonCancelsTheClick) {
  pointer({560.f, 360.f}, true);
  // Still held, but over empty space: the button lets go in this frame already, so the release in
  // the next one has nothing to click.
  pointer({1000.f, 100.f}, true);
  EXPECT_FALSE(buttonOf(scene(), "Canvas/Play")->pressed());
  pointer({1000.f, 100.f}, false);
  EXPECT_TRUE(target->got.empty());
}

TEST_F(ClickTest, ATapInsideOneFrameClicks) {
  // Both states arrive before a frame runs. By then the pointer is up again, so the click depends
  // on the input remembering the press in between.
  engine.input().setPointer({100.f, 620.f}, true);
  engine.input().setPointer({100.f, 620.f}, false);
  engine.runFrame(1.f / 60.f);
  EXPECT_EQ(target->got, std::vector<std::string>{"Back"});
}

TEST_F(ClickTest, ATouchReportedAlsoAsThePointerClicksOnce) {
  // Reports one finger both as touch 7 and as the pointer, at the same place and in the same
  // frame. Counting both would put Back into the list twice.
  auto frame = [&](Touch::Phase phase, bool held) {
    engine.input().setTouches({Touch{7, {100.f, 620.f}, phase}});
    engine.input().setPointer({100.f, 620.f}, held);
    engine.runFrame(1.f / 60.f);
  };
  frame(Touch::Phase::Began, true);
  frame(Touch::Phase::Stationary, true);
  frame(Touch::Phase::Ended, false);
  engine.input().setTouches({});
  // One more frame without touches, so that a second click arriving late would be caught too.
  engine.runFrame(1.f / 60.f);
  EXPECT_EQ(target->got, std::vector<std::string>{"Back"});
}

TEST_F(ClickTest, TwoFingersPressTwoButtons) {
  // Each finger keeps its own pressed button by its id; the two clicks are expected in the order
  // in which the touches are listed.
  engine.input().setTouches(
      {Touch{1, {100.f, 620.f}, Touch::Phase::Began}, Touch{2, {560.f, 360.f}, Touch::Phase::Began}});
  engine.runFrame(1.f / 60.f);
  engine.input().setTouches(
      {Touch{1, {100.f, 620.f}, Touch::Phase::Ended}, Touch{2, {560.f, 360.f}, Touch::Phase::Ended}});
  engine.runFrame(1.f / 60.f);
  EXPECT_EQ(target->got, (std::vector<std::string>{"Back", "Play"}));
}

TEST_F(ClickTest, AButtonHiddenDuringUpdateLosesItsQueuedClick) {
  // press only queues the click. The frame below runs update first, which hides Play, and the
  // queued click is then dropped instead of run.
  ASSERT_TRUE(engine.system<UiSystem>().press(*buttonOf(scene(), "Canvas/Play")));
  target->hideOnUpdate = true;
  target->toHide = Ref<Object>(scene().find("Canvas/Play"));
  engine.runFrame(1.f / 60.f);
  EXPECT_TRUE(target->got.empty());
}

TEST_F(ClickTest, ScriptsPressByNameOrPath) {
  auto& ui = engine.system<UiSystem>();
  EXPECT_TRUE(ui.pressByName("Over"));
  EXPECT_TRUE(ui.pressByName("Canvas/Back"));
  EXPECT_FALSE(ui.pressByName("Nowhere"));
  EXPECT_FALSE(ui.pressByName("Canvas/Deco"));  // no button there
  // A locked button refuses the press at once with false, so nothing is queued for it and the
  // frame below yields just the two earlier clicks, in the order they were pressed.
  buttonOf(scene(), "Canvas/Play")->setInteractable(false);
  EXPECT_FALSE(ui.pressByName("Play"));
  EXPECT_TRUE(target->got.empty());  // nothing runs before the frame's update
  engine.runFrame(1.f / 60.f);
  EXPECT_EQ(target->got, (std::vector<std::string>{"Over", "Back"}));
}

TEST_F(ClickTest, LocksAndPressesShowInTheLook) {
  Button& play = *buttonOf(scene(), "Canvas/Play");
  EXPECT_EQ(play.tint(), play.normalColor);
  pointer({560.f, 360.f}, true);
  EXPECT_EQ(play.tint(), play.pressedColor);
  // The pointer is still held on Play, so this also shows that the locked colour wins over the
  // pressed one, and without waiting for another frame.
  play.setInteractable(false);
  EXPECT_EQ(play.tint(), play.disabledColor);
}

TEST_F(ClickTest, ABindingWhoseTargetIsGoneIsSkippedWithALogLine) {
  Button& play = *buttonOf(scene(), "Canvas/Play");
  Object& other = scene().addRoot("Other");
  auto* second = other.addComponent<ClickTarget>();
  // Play's list now holds the binding to Manager first and this one second, so "pick 4" proves
  // that a lost target skips one binding and not the rest.
  play.onClick.push_back(ButtonBinding{Ref<Object>(&other), "Pick", 4});
  scene().destroy(target->object());
  engine.runFrame(1.f / 60.f);
  // click runs the bindings directly, unlike press, so no frame is needed before the checks.
  play.click();
  EXPECT_EQ(second->got, std::vector<std::string>{"pick 4"});
  bool logged = false;
  for (auto& line : engine.system().lines()) logged = logged || line.find("is gone") != std::string::npos;
  EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace bl
