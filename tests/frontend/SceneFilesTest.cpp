// The real front-end scene files, loaded through the game's wiring and
// played by pressing their buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>

#include "app/GameApp.h"
#include "frontend/Main_Menu.h"
#include "kit/HeardSounds.h"
#include "kit/TempFolder.h"
#include "platform/System.h"
#include "platform/audio/AudioSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/VehicleKit.h"
#include "progress/CoinsManager.h"
#include "progress/SoundManager.h"

namespace bl::test {
namespace {

// Starts the whole game on a temporary data folder and plays its scene files by pressing buttons
// found by path, so a wrong path, a missing component or a button that cannot be pressed fails a
// test. A press runs two frames, after which the checks see the scene it led to. Other tests hand
// altered scene text to the loader, or lay the interface out at several window sizes and look for
// buttons that are covered. Each Game has its own folder, so progress never passes from one to the
// next.
struct Game {
  // The folder and the link recorder are declared before app, so they are destroyed after it; the
  // app holds a pointer to the recorder.
  TempFolder data{"frontend-scenes"};
  RecordingLinkOpener links;
  std::unique_ptr<GameApp> app;

  // With an empty name the game picks its own first scene, which is the splash; any other name
  // starts there directly.
  explicit Game(const std::string& first = "") {
    GameApp::Options o;
    o.dataDir = data.path();
    o.recordingAds = true;
    o.links = &links;
    app = std::make_unique<GameApp>(o);
    std::string error;
    // An ASSERT cannot be used in a constructor because it returns from the function, so a failed
    // start is reported and the test goes on.
    EXPECT_TRUE(app->start(first, error)) << error;
  }
  Engine& engine() { return app->engine(); }
  Scene& scene() { return *engine().activeScene(); }
  std::string name() { return engine().activeSceneName(); }
  void run(float seconds) {
    // The small margin keeps rounding in the float sum from adding a frame: run(0.1f) gives five
    // frames, since the sum after them is about 0.1 and not below 0.0999.
    for (float t = 0.f; t < seconds - 1e-4f; t += 0.02f) engine().runFrame(0.02f);
  }
  // Looks in the scene that is active at the time of the call. Find an object again after a scene
  // load instead of keeping the reference.
  Object& find(const std::string& path) {
    Object* o = scene().find(path);
    EXPECT_NE(o, nullptr) << path << " in " << name();
    return *o;
  }
  // Presses a button as the player would: it must be on screen and pressable.
  void press(const std::string& path) {
    Object& o = find(path);
    Button* b = o.getComponent<Button>();
    // A failed ASSERT returns from press only, so the calling test carries on with its next line.
    ASSERT_NE(b, nullptr) << path;
    ASSERT_TRUE(o.activeInHierarchy()) << path;
    ASSERT_TRUE(b->interactable()) << path;
    b->click();
    // A scene load asked for by the press takes effect after this frame;
    // the new scene starts at the beginning of the next.
    engine().runFrame(0.02f);
    engine().runFrame(0.02f);
  }
  // The default of -999 marks a missing key, so that it cannot pass for a stored 0 or 1.
  int key(std::string_view k) { return app->settings().getInt(k, -999); }
};

// One continuous walk on a new data folder. The steps depend on each other: a path exists only in
// its own scene and a button can be pressed only once its panel is open, which is why the scene
// names are asserted before going on.
TEST(SceneFiles, FromTheSplashToTheShowroom) {
  Game g;
  EXPECT_EQ(g.name(), "Splash");
  g.run(0.1f);
  EXPECT_EQ(g.key("IsSoundOn"), 1);  // first run
  // Nothing is pressed here; the splash moves on by itself within this time.
  g.run(5.f);
  ASSERT_EQ(g.name(), "MainMenu");
  EXPECT_TRUE(g.find("Canvas/SoundOffBtn").activeSelf());
  EXPECT_FALSE(g.find("Canvas/SoundOnBtn").activeSelf());
  g.press("Canvas/SoundOffBtn");
  EXPECT_EQ(g.key("IsSoundOn"), 0);
  EXPECT_TRUE(g.find("Canvas/SoundOnBtn").activeSelf());
  g.press("Canvas/SoundOnBtn");
  g.press("Canvas/RateUsBtn");
  // The expected address is read from the running game's own configuration, so changing the link
  // does not break the test.
  EXPECT_EQ(g.links.opened, std::vector<std::string>{g.engine().system().link("RateUs")});

  g.press("Canvas/PlayBtn");
  ASSERT_EQ(g.name(), "ModeSelection");
  g.press("Canvas/Mode1Btn");
  ASSERT_EQ(g.name(), "LevelSelection");
  // Without stored progress only the first level is open.
  EXPECT_TRUE(g.find("Canvas/Grid/Level01").getComponent<Button>()->interactable());
  EXPECT_FALSE(g.find("Canvas/Grid/Level02").getComponent<Button>()->interactable());
  g.press("Canvas/Grid/Level01");
  EXPECT_TRUE(g.find("Canvas/ControlsMenu").activeSelf());
  g.press("Canvas/ControlsMenu/Controls/Control2");
  EXPECT_EQ(g.key("ControlIndex"), 2);
  // The press must do both: store the index for later and switch the running vehicle system at
  // once.
  EXPECT_EQ(g.engine().system<VehicleKit>().controlScheme(), ControlScheme::SteeringWheel);
  g.press("Canvas/ControlsMenu/ContinueBtn");
  ASSERT_EQ(g.name(), "VehicleSelection");

  EXPECT_EQ(g.find("Canvas/Info/StatusTxt").getComponent<Text>()->text(), "Status : FREE");
  EXPECT_TRUE(g.find("Garage/Car0").activeSelf());
  EXPECT_FALSE(g.find("Garage/Car1").activeSelf());
  EXPECT_TRUE(CoinsManager::Instance.live());
  g.press("Canvas/RightArrow");
  EXPECT_EQ(g.find("Canvas/Info/StatusTxt").getComponent<Text>()->text(), "Status : Locked");
  // A new player's coins do not cover this car, so the press opens the notice, which is closed
  // before browsing on.
  g.press("Canvas/BuyBtn");
  EXPECT_TRUE(g.find("Canvas/InSufficientCoins").activeSelf());
  g.press("Canvas/InSufficientCoins/InSuffOkBtn");
  // Back to the free car, so that the selection has an owned car to store as index 0.
  g.press("Canvas/LeftArrow");
  g.press("Canvas/SelectBtn");
  EXPECT_EQ(g.key("CarIndex"), 0);
  // With the two frames inside press, the loading picture is checked 0.64 s after the selection.
  g.run(0.6f);
  EXPECT_TRUE(g.find("Canvas/LoadingBg").activeSelf());
}

// Each mode's level selection, pressed as a player presses it: a level
// button, a control-scheme button, the continue button and the back button
// click; the controls menu's back button and the promotion buttons do not.
TEST(SceneFiles, LevelSelectionButtonsClickAsTheirScreenSays) {
  struct Press {
    const char* path;
    bool clicks;
  };
  // The order matters. The back button closes the controls menu, so Level01 is pressed a second
  // time to open it again for the continue button.
  const Press presses[] = {{"Canvas/Promo1Btn", false},
                           {"Canvas/Grid/Level01", true},
                           {"Canvas/ControlsMenu/Controls/Control1", true},
                           {"Canvas/ControlsMenu/BackToLevelsBtn", false},
                           {"Canvas/Grid/Level01", true},
                           {"Canvas/ControlsMenu/ContinueBtn", true},
                           {"Canvas/BackBtn", true}};
  for (const char* screen : {"LevelSelection", "LevelSelection2", "LevelSelection3"}) {
    SCOPED_TRACE(screen);
    HeardSounds heard;  // outlives the game, which speaks to it to the end
    Game g(screen);
    g.engine().system<AudioSystem>().setOutput(&heard);
    g.app->settings().setInt("IsSoundOn", 1);
    // Loaded again after the output and the sound key are set, so that the scene's start runs with
    // both in place.
    ASSERT_TRUE(g.engine().loadSceneNow(screen));
    g.run(0.1f);
    for (const Press& press : presses) {
      // A press such as Continue may have led to another scene; the next row needs this screen
      // back.
      if (g.name() != screen) {
        ASSERT_TRUE(g.engine().loadSceneNow(screen));
      }
      // Two frames let sounds from the load or the previous press come out before the list is
      // cleared, so they are not counted for this press.
      g.run(0.04f);
      // Read anew for each press, because a reload may have put another manager in place.
      const AudioClip* click = SoundManager::Instance->BtnClick;
      heard.clear();
      g.press(press.path);
      // The count must be exactly one, so a click played twice fails as well; other sounds are
      // ignored.
      EXPECT_EQ(std::count(heard.clips.begin(), heard.clips.end(), click), press.clicks ? 1 : 0) << press.path;
    }
  }
}

TEST(SceneFiles, ShowroomTurnsTheCarOnShow) {
  Game g("VechicalSelectoin2");
  Object& car = g.find("Garage/Car0");
  Vec3 before = car.forward();
  g.run(2.f);
  // The angle comes from the dot product of the two directions. Rounding can push that product
  // just past 1, where acos would give no number, hence the clamp.
  float turned = glm::degrees(std::acos(glm::clamp(glm::dot(before, car.forward()), -1.f, 1.f)));
  EXPECT_NEAR(turned, 40.f, 2.f);  // 20 degrees a second
  // The car turns on the spot and does not drift from its stand.
  EXPECT_EQ(car.position(), g.find("DefPos").position());
}

TEST(SceneFiles, TractorMenuFromTheExtras) {
  Game g("ModeSelection");
  g.press("Canvas/TractorBtn");
  ASSERT_EQ(g.name(), "TractorMenu");
  EXPECT_EQ(g.key("TractorGreenIsUnlock"), 1);
  g.press("Canvas/Main_Menu_Panel/PlayBtn");
  EXPECT_TRUE(g.find("Canvas/Tractur_Selection_Panel").activeSelf());
  g.press("Canvas/Tractur_Selection_Panel/RightArrow");
  g.engine().runFrame(0.02f);
  // A new player has no points for the second tractor, so this opens the notice instead of
  // unlocking it.
  g.press("Canvas/Tractur_Selection_Panel/BuyBtn");
  EXPECT_TRUE(g.find("Canvas/Not_Enough_Cashh_Panel").activeSelf());
  g.press("Canvas/Not_Enough_Cashh_Panel/OkBtn");
  g.press("Canvas/Tractur_Selection_Panel/LeftArrow");
  g.engine().runFrame(0.02f);
  g.press("Canvas/Tractur_Selection_Panel/SelectBtn");
  EXPECT_EQ(g.key("Carno"), 0);
  EXPECT_TRUE(g.find("Canvas/Mode1_Levels_Panel").activeSelf());
  g.press("Canvas/Mode1_Levels_Panel/Grid/Level01");
  // The stored level counts from 0, while the button names count from 1.
  EXPECT_EQ(g.key("level"), 0);
  EXPECT_TRUE(g.find("Canvas/Loading_Panel").activeSelf());
}

TEST(SceneFiles, TractorMenuWithUnevenArraysIsRefused) {
  Game g("ModeSelection");
  std::string error;
  auto text = g.app->loader().files().read("scenes/TractorMenu.json", error);
  ASSERT_TRUE(text) << error;
  // Takes out one viewpoint together with the comma before it. The text remains well-formed JSON,
  // so the refusal can only come from the array lengths.
  std::string uneven = std::regex_replace(*text, std::regex(R"(,\s*"Viewpoints/View3")"), "");
  // If the scene file changes and the pattern no longer matches, the test stops here instead of
  // feeding the loader an unaltered scene.
  ASSERT_NE(uneven, *text);
  Scene scene(g.engine(), "TractorMenu", -1);
  std::vector<std::string> errors;
  EXPECT_FALSE(g.app->loader().buildText(uneven, scene, errors, "content/scenes/TractorMenu.json"));
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors[0].find("differ in length"), std::string::npos) << errors[0];
}

// Walks up the parents to the root. An object counts as being within itself.
bool isWithin(const Object& o, const Object& ancestor) {
  for (const Object* p = &o; p; p = p->parent())
    if (p == &ancestor) return true;
  return false;
}

// Laid out in a 1280x720 window: each pair of a shown button and another
// shown button or boxed picture (an info card, the coin box; not a
// full-screen backdrop, not a ring marking a choice) whose areas overlap by
// more than a pixel each way.
std::vector<std::string> overlapsOnButtons(Engine& engine, Vec2 window = Vec2(1280.f, 720.f)) {
  UiSystem& ui = engine.system<UiSystem>();
  // The rectangles come from the last layout, so the size is set and the layout run before the
  // elements are read.
  ui.setWindowSize(window);
  ui.layout();
  std::vector<const UiSystem::Element*> buttons, boxes;
  for (const UiSystem::Element& e : ui.elements()) {
    // An active button is listed as a button even if it has a picture too. The picture is looked
    // at only when this test fails, so no element lands in both lists.
    if (e.button && e.button->isActiveAndEnabled()) {
      buttons.push_back(&e);
    } else if (e.image && e.image->isActiveAndEnabled()) {
      Vec2 size = e.windowRect.size();
      // More than a quarter of the window counts as a backdrop. At 1280x720 the limit is 230400
      // square pixels, so a picture of 640x360 is still a box and a larger one is skipped.
      bool backdrop = size.x * size.y > window.x * window.y / 4.f;
      // Goes by the object's name, so a picture that marks a choice needs "Ring" in its name to be
      // left out.
      bool ring = e.object->name().find("Ring") != std::string::npos;
      if (!backdrop && !ring) boxes.push_back(&e);
    }
  }
  std::vector<std::string> out;
  auto overlap = [](const UiRect& a, const UiRect& b) {
    // The corners of the shared area. Spans of 0 to 100 and 99 to 200 share one pixel, which is
    // not more than 1 and so is no overlap; for areas lying apart the difference is negative.
    Vec2 lo = glm::max(a.min, b.min), hi = glm::min(a.max, b.max);
    return hi.x - lo.x > 1.f && hi.y - lo.y > 1.f;
  };
  for (size_t i = 0; i < buttons.size(); ++i) {
    // Starting after i reports each pair once and never compares a button with itself.
    for (size_t j = i + 1; j < buttons.size(); ++j)
      if (overlap(buttons[i]->windowRect, buttons[j]->windowRect))
        out.push_back(buttons[i]->object->path() + " and " + buttons[j]->object->path());
    // A picture inside a button, or one that holds the button, is meant to share its area and is
    // not reported.
    for (const UiSystem::Element* box : boxes)
      if (!isWithin(*box->object, *buttons[i]->object) && !isWithin(*buttons[i]->object, *box->object) &&
          overlap(buttons[i]->windowRect, box->windowRect))
        out.push_back(buttons[i]->object->path() + " and " + box->object->path());
  }
  return out;
}

TEST(SceneFiles, FrontEndButtonsDoNotOverlap) {
  for (const char* s : {"MainMenu", "ModeSelection", "LevelSelection", "LevelSelection2", "LevelSelection3",
                        "VehicleSelection", "VechicalSelectoin2", "VechicalSelectoin_new", "TractorMenu"}) {
    Game g(s);
    g.run(0.1f);
    // The shapes differ on purpose: 16:9, the squarer 4:3 and a wide phone screen, so that
    // anchoring errors at either extreme show up.
    for (Vec2 window : {Vec2(1280.f, 720.f), Vec2(1024.f, 768.f), Vec2(2340.f, 1080.f)})
      EXPECT_EQ(overlapsOnButtons(g.engine(), window), std::vector<std::string>{})
          << s << " " << window.x << "x" << window.y;
  }
  // The tractor menu's inner panels.
  Game farm("TractorMenu");
  farm.press("Canvas/Main_Menu_Panel/PlayBtn");
  farm.run(1.f);  // the tractor's info card comes on 0.8 s after the panel
  EXPECT_EQ(overlapsOnButtons(farm.engine()), std::vector<std::string>{}) << "tractor showroom";
  farm.press("Canvas/Tractur_Selection_Panel/SelectBtn");
  farm.press("Canvas/Mode1_Levels_Panel/BackBtn");
  EXPECT_EQ(overlapsOnButtons(farm.engine()), std::vector<std::string>{}) << "tractor modes";
}

// The farm has no third level grid yet: its mode button is shown as coming
// soon and cannot be pressed, so no press leaves the player on a screen
// without a panel.
TEST(SceneFiles, EveryPressableTractorModeButtonOpensAPanel) {
  for (const char* button : {"Mode1Btn", "Mode2Btn", "Mode3Btn", "BackBtn"}) {
    Game g("TractorMenu");
    g.press("Canvas/Main_Menu_Panel/PlayBtn");
    g.press("Canvas/Tractur_Selection_Panel/SelectBtn");
    g.press("Canvas/Mode1_Levels_Panel/BackBtn");
    ASSERT_TRUE(g.find("Canvas/Mode_Selection_Panel").activeSelf());
    const std::string path = std::string("Canvas/Mode_Selection_Panel/") + button;
    // Only the third mode may be unpressable. If another button were switched off, the check below
    // would fail instead of the button being passed over.
    if (!g.find(path).getComponent<Button>()->interactable()) {
      EXPECT_STREQ(button, "Mode3Btn");
      continue;
    }
    g.press(path);
    int panels = 0;
    // Only the canvas's direct children count, each adding 0 or 1.
    for (const auto& panel : g.find("Canvas").children()) panels += panel->activeSelf();
    EXPECT_GT(panels, 0) << button << " leaves no panel on screen";
  }
}

// Half a second is short enough that even the splash must still be showing, so a scene that leaves
// by itself too early fails here.
TEST(SceneFiles, EveryFrontEndSceneStartsAndRuns) {
  for (const char* s : {"Splash", "MainMenu", "ModeSelection", "LevelSelection", "LevelSelection2", "LevelSelection3",
                        "VehicleSelection", "VechicalSelectoin2", "VechicalSelectoin_new", "TractorMenu"}) {
    Game g(s);
    EXPECT_EQ(g.name(), s);
    g.run(0.5f);
    EXPECT_EQ(g.name(), s);
  }
}

}  // namespace
}  // namespace bl::test
