// The tractor front end: first start, showroom with the camera glide,
// purchases with points, select, level grid and the level choice.
#include <gtest/gtest.h>

#include "frontend/Main_Menu.h"
#include "frontend/Main_Menu_Manager.h"
#include "frontend/VehicleProperty.h"
#include "kit/TempFolder.h"
#include "platform/audio/AudioSystem.h"
#include "platform/ui/Image.h"
#include "progress/Harness.h"

namespace bl::test {
namespace {

// Exercises the tractor menu on a scene built in code: four tractors, each with a viewpoint and an
// info card, the panels, and a grid of twelve level buttons. Tests store keys before opening the
// menu, because its start reads them, then call its methods and check keys, panels, sprites and ad
// calls. The camera glide, the card's reveal and the load of the game scene take time, so frames
// are run and the state is checked just before and just after each is due. A last test covers the
// smaller level chooser.
constexpr int kTractors = 4;
constexpr int kLevelButtons = 12;
// Matched to kNames by index. The purchase tests rely on the second price being 500.
const int32_t kPrices[kTractors] = {0, 500, 1500, 3000};
// The names are part of the stored keys: "TractorRed" is unlocked through "TractorRedIsUnlock".
// Renaming one here changes the key the menu uses.
const char* const kNames[kTractors] = {"TractorGreen", "TractorRed", "TractorBlue", "TractorYellow"};

struct Tractors : Harness {
  Main_Menu* menu = nullptr;
  Object* camera = nullptr;
  std::vector<Object*> points, specs;
  std::vector<Button*> levels;
  // Only the addresses of these sprites are compared, so they need to be three separate objects,
  // but what they hold does not matter.
  Sprite completed, locked, fresh;
  // Not set until the scene builder has run, so read these and the pointers below only after
  // openMenu.
  Object *mainPanel, *showroom, *modes, *grid1, *grid2, *quitPanel, *poorPanel, *loadingPanel;
  Text *points1, *points2, *points3, *price, *owned;
  Button *buy, *select, *soundOn, *soundOff;

  // A test can pass a store of its own, as the flush test does with one that is backed by a file.
  explicit Tractors(SettingsStore* settings = nullptr) : Harness(settings) {
    addEmpty("GamePlay");
    add("TractorMenu", [this](Scene& s) {
      // The builder may run again when the scene is reloaded. Clearing keeps the lists at one
      // entry per object and drops pointers into the old scene.
      points.clear();
      specs.clear();
      levels.clear();
      camera = &s.addRoot("Camera");
      Object& garage = s.addRoot("Garage");
      std::vector<Ref<Object>> vehicles;
      for (int i = 0; i < kTractors; ++i) {
        Object& t = garage.addChild(kNames[i]);
        t.setPosition(Vec3(10.f * float(i), 0.f, 0.f));
        t.addComponent<VehicleProperty>()->Price = kPrices[i];
        vehicles.push_back(Ref<Object>(&t));
        points.push_back(&s.addRoot("View" + std::to_string(i)));
        // Each viewpoint is 2 above its tractor and 6 back from it, and the tractors are 10 apart,
        // so every index gives the camera a different goal: index 2 is at (20, 2, -6).
        points.back()->setPosition(Vec3(10.f * float(i), 2.f, -6.f));
        points.back()->setLocalEulerAngles(Vec3(10.f, 0.f, 0.f));
        specs.push_back(&s.addRoot("Spec" + std::to_string(i)));
        // The card is a child that starts hidden. The menu reveals the child and not the spec
        // object itself, which is why specShown reads child 0.
        specs.back()->addChild("Card").setActive(false);
      }
      Object& ui = s.addRoot("Canvas");
      auto panel = [&](const char* n, bool on) {
        Object& p = ui.addChild(n);
        p.setActive(on);
        return &p;
      };
      // The short names given here are the ones the PanelButtons table uses to find the panels
      // under the canvas.
      mainPanel = panel("Main", true);
      showroom = panel("Showroom", false);
      modes = panel("Modes", false);
      grid1 = panel("Grid1", false);
      grid2 = panel("Grid2", false);
      quitPanel = panel("Quit", false);
      poorPanel = panel("Poor", false);
      loadingPanel = panel("Loading", false);
      auto label = [&](const char* n) { return ui.addChild(n).addComponent<Text>(); };
      points1 = label("P1");
      points2 = label("P2");
      points3 = label("P3");
      price = label("Price");
      owned = label("Owned");
      auto button = [&](Object& parent, const std::string& n) { return parent.addChild(n).addComponent<Button>(); };
      buy = button(ui, "Buy");
      select = button(ui, "Select");
      soundOn = button(ui, "SoundOn");
      soundOff = button(ui, "SoundOff");
      for (int i = 0; i < kLevelButtons; ++i) {
        levels.push_back(button(*grid1, "Level" + std::to_string(i)));
        // The grid shows a level's state by changing this picture's sprite, so each button needs
        // one.
        levels.back()->object().addComponent<Image>();
      }
      menu = s.addRoot("Menu").addComponent<Main_Menu>();
      menu->Vehicle = vehicles;
      // Viewpoints and specs are added in tractor order and in equal number, since the menu uses
      // one index for all three arrays and validate refuses lengths that differ.
      for (int i = 0; i < kTractors; ++i) {
        menu->CAR_POINTS.push_back(Ref<Object>(points[i]));
        menu->Vehicle_Spec_Object.push_back(Ref<Object>(specs[i]));
      }
      menu->CAMERA = Ref<Object>(camera);
      menu->Main_Menu_Panel = Ref<Object>(mainPanel);
      menu->Tractur_Selection_Panel = Ref<Object>(showroom);
      menu->Mode_Selection_Panel = Ref<Object>(modes);
      menu->Mode1_Levels_Panel = Ref<Object>(grid1);
      menu->Quit_Game_Panel = Ref<Object>(quitPanel);
      menu->Mode2_Levels_Panel = Ref<Object>(grid2);
      menu->Not_Enough_Cashh_Panel = Ref<Object>(poorPanel);
      menu->Loading_Panel = Ref<Object>(loadingPanel);
      menu->Total_Points_Text = Ref<Text>(points1);
      menu->CarMenu_Points_Text = Ref<Text>(points2);
      menu->LevelMenu_Points_Text = Ref<Text>(points3);
      menu->Cars_Points_Text = Ref<Text>(price);
      menu->OWNED_Text = Ref<Text>(owned);
      menu->buy_btn = Ref<Button>(buy);
      menu->select_btn = Ref<Button>(select);
      for (Button* b : levels) menu->levelbuttons.push_back(Ref<Button>(b));
      menu->Completed_Level = &completed;
      menu->Locked_Level = &locked;
      menu->Default_sprite = &fresh;
      menu->Sound_On = Ref<Button>(soundOn);
      menu->Sound_Off = Ref<Button>(soundOff);
    });
  }
  void openMenu() { open("TractorMenu"); }
  bool specShown(int i) { return specs[i]->child(0)->activeSelf(); }
  Sprite* spriteOf(int level) { return levels[level]->object().getComponent<Image>()->sprite; }
};

TEST(Main_Menu, FirstStartWritesTheStartingKeys) {
  Tractors h;
  // With this at 0 the start shows the plain menu; at 1 it would go straight on to the next level.
  h.store.setInt("Next_Level", 0);
  h.openMenu();
  for (const char* k : {"level1", "level2", "level3"}) EXPECT_EQ(h.key(k), 1) << k;
  EXPECT_EQ(h.key("TractorGreenIsUnlock"), 1);
  for (int i = 1; i < kTractors; ++i) EXPECT_EQ(h.key(std::string(kNames[i]) + "IsUnlock"), 0) << i;
  EXPECT_EQ(h.key("Carno"), 0);
  EXPECT_EQ(h.engine->system().sleepTimeout(), System::kNeverSleep);
  EXPECT_EQ(h.ads.calls(), (std::vector<std::string>{"hideAllBanners", "showBanner TopLeft", "showBanner TopRight"}));
  EXPECT_TRUE(h.levels[0]->interactable());
  // A starting level1 of 1 opens one button, shown with the default sprite because it is not
  // completed yet.
  EXPECT_EQ(h.spriteOf(0), &h.fresh);
  for (int i = 1; i < kLevelButtons; ++i) {
    EXPECT_FALSE(h.levels[i]->interactable()) << i;
    EXPECT_EQ(h.spriteOf(i), &h.locked) << i;
  }
}

TEST(Main_Menu, StoredKeysSurviveTheStartExceptTheFirstTractor) {
  Tractors h;
  h.store.setInt("level1", 3);
  h.store.setInt("TractorRedIsUnlock", 1);
  // A locked first tractor is unlocked again by the start, so the player always owns one; the
  // other stored values must come through unchanged.
  h.store.setInt("TractorGreenIsUnlock", 0);
  h.store.setInt("Carno", 2);
  h.openMenu();
  EXPECT_EQ(h.key("level1"), 3);
  EXPECT_EQ(h.key("TractorRedIsUnlock"), 1);
  EXPECT_EQ(h.key("TractorGreenIsUnlock"), 1);
  EXPECT_EQ(h.key("Carno"), 2);
}

TEST(Main_Menu, GridOpensLevel1Levels) {
  struct Case {
    int level1;
    int open;
  };
  // The number of open levels is level1 kept between 1 and the number of buttons: 17 opens all 12,
  // and -4 still opens the first.
  for (Case c : {Case{3, 3}, Case{1, 1}, Case{kLevelButtons + 5, kLevelButtons}, Case{-4, 1}}) {
    SCOPED_TRACE(c.level1);
    Tractors h;
    h.store.setInt("level1", c.level1);
    h.openMenu();
    for (int i = 0; i < kLevelButtons; ++i) {
      EXPECT_EQ(h.levels[i]->interactable(), i < c.open) << i;
      // The last open level is the one to play next. With 3 open, buttons 0 and 1 are completed,
      // button 2 has the default sprite and the rest are locked.
      EXPECT_EQ(h.spriteOf(i), i < c.open - 1 ? &h.completed : i == c.open - 1 ? &h.fresh : &h.locked) << i;
    }
  }
}

TEST(Main_Menu, NextLevelStartAtLaunch) {
  struct Case {
    int level;
    bool autoStart;
  };
  // The tested edges: from 0 and from 13 the menu goes on to the level after, 1 and 14. For 14 and
  // -1 it starts nothing and shows the level grid instead.
  for (Case c : {Case{13, true}, Case{0, true}, Case{14, false}, Case{-1, false}}) {
    SCOPED_TRACE(c.level);
    Tractors h;
    h.store.setInt("Next_Level", 1);
    h.store.setInt("level", c.level);
    h.openMenu();
    // The flag is used up in either case, so opening the menu again does not start a level a
    // second time.
    EXPECT_EQ(h.key("Next_Level"), 0);
    if (c.autoStart) {
      EXPECT_EQ(h.key("level"), c.level + 1);
      EXPECT_EQ(h.menu->tempon, c.level + 1);
      EXPECT_TRUE(h.loadingPanel->activeSelf());
      // Unlike a level chosen by hand, this start must not bring up an interstitial.
      for (const auto& call : h.ads.calls()) EXPECT_NE(call, "showInterstitial");
      // The two runs put the one-second delay between them: at 0.96 s the menu is still there, at
      // 1.02 s the game scene has loaded.
      h.run(0.96f);
      EXPECT_EQ(h.scene(), "TractorMenu");
      h.run(0.06f);
      EXPECT_EQ(h.scene(), "GamePlay");
    } else {
      EXPECT_FALSE(h.mainPanel->activeSelf());
      EXPECT_TRUE(h.grid1->activeSelf());
      EXPECT_EQ(h.key("level"), c.level);
      h.run(2.f);
      EXPECT_EQ(h.scene(), "TractorMenu");
    }
  }
}

TEST(Main_Menu, LevelChoiceShowsAnInterstitialAndLoadsGamePlayAfterOneSecond) {
  Tractors h;
  h.openMenu();
  h.ads.clear();
  h.menu->LevelSelect(2);
  h.menu->LevelSelect(2);  // a second press before the load still loads once
  EXPECT_EQ(h.key("level"), 2);
  EXPECT_TRUE(h.loadingPanel->activeSelf());
  // The interstitial must be asked for before the rectangle banner; only these first two calls are
  // fixed.
  EXPECT_EQ(h.ads.calls()[0], "showInterstitial");
  EXPECT_EQ(h.ads.calls()[1], "showRectangleBanner BottomLeft");
  h.run(0.96f);
  EXPECT_EQ(h.scene(), "TractorMenu");
  h.run(0.06f);
  EXPECT_EQ(h.scene(), "GamePlay");
}

TEST(Main_Menu, BrowsingWrapsAndRevealsOnlyTheTractorInView) {
  Tractors h;
  h.openMenu();
  h.menu->Main_Menu_Buttons("Play");
  EXPECT_TRUE(h.showroom->activeSelf());
  // Just past the 0.8 s after which the card appears.
  h.run(0.82f);
  EXPECT_TRUE(h.specShown(0));
  // One step back from the first tractor wraps to the last, index 3, and the stored TractorNo
  // follows.
  h.menu->Vehicle_Selection(-1);
  EXPECT_EQ(h.menu->index, kTractors - 1);
  EXPECT_EQ(h.key("TractorNo"), kTractors - 1);
  EXPECT_FALSE(h.specShown(0));
  h.run(0.4f);
  h.menu->Vehicle_Selection(1);  // quickly on, before the last tractor's reveal
  EXPECT_EQ(h.menu->index, 0);
  // The wait starts afresh with each step. By now 1.18 s have passed since the first step but only
  // 0.78 s since the second, so the card must still be hidden; 0.04 s later it is due.
  h.run(0.78f);
  EXPECT_FALSE(h.specShown(0));
  h.run(0.04f);
  EXPECT_TRUE(h.specShown(0));
  // The reveal due for the tractor that was passed over must have been dropped, not merely
  // delayed.
  EXPECT_FALSE(h.specShown(kTractors - 1));
  h.menu->Main_Menu_Buttons("CS_Back");
  EXPECT_FALSE(h.specShown(0));
  EXPECT_TRUE(h.mainPanel->activeSelf());
}

TEST(Main_Menu, CameraCoversAFractionOfTheRemainingWayEachFrame) {
  Tractors h;
  h.openMenu();
  h.menu->Vehicle_Selection(2);
  // Placed after the selection, so that the glide starts from a known position and rotation.
  h.camera->setPosition(Vec3(0.f));
  h.camera->setRotation(Quat(1.f, 0.f, 0.f, 0.f));
  const float dt = 0.05f;  // SPEED 3: 15 % of the remaining way per frame
  Vec3 target = h.points[2]->position();
  Vec3 expected(0.f);
  for (int frame = 0; frame < 10; ++frame) {
    h.engine->runFrame(dt);
    // The same step worked out by hand. For x the goal is 20, so the first frame gives 3 and the
    // second 3 + 17 * 0.15 = 5.55; the steps shrink as the camera comes closer.
    expected += (target - expected) * (3.f * dt);
    EXPECT_NEAR(glm::distance(h.camera->position(), expected), 0.f, 1e-4f) << frame;
  }
  h.run(10.f);
  EXPECT_NEAR(glm::distance(h.camera->position(), target), 0.f, 1e-3f);
  // A quaternion and its negative stand for the same rotation, so the sign of the dot product is
  // ignored.
  EXPECT_NEAR(std::abs(glm::dot(h.camera->rotation(), h.points[2]->rotation())), 1.f, 1e-4f);
  // A frame longer than 1/SPEED lands on the viewpoint without overshooting.
  h.camera->setPosition(Vec3(0.f));
  h.engine->runFrame(1.f);
  EXPECT_NEAR(glm::distance(h.camera->position(), target), 0.f, 1e-4f);
}

TEST(Main_Menu, BuyWithPoints) {
  struct Case {
    int32_t points;
    bool buys;
  };
  // Exactly the price, one point short, and more than enough. 500 leaves 0, and 2000 leaves 1500.
  for (Case c : {Case{500, true}, Case{499, false}, Case{2000, true}}) {
    SCOPED_TRACE(c.points);
    Tractors h;
    h.store.setInt("Points", c.points);
    h.openMenu();
    h.menu->Vehicle_Selection(1);  // 500 points
    // Gives the menu a frame to bring its buttons and price text in line with the new selection
    // before they are checked.
    h.engine->runFrame(0.02f);
    EXPECT_TRUE(h.buy->object().activeSelf());
    EXPECT_FALSE(h.select->object().activeSelf());
    EXPECT_EQ(h.price->text(), "500");
    h.menu->BuyFun();
    EXPECT_EQ(h.key("TractorRedIsUnlock"), c.buys ? 1 : 0);
    EXPECT_EQ(h.key("Points"), c.buys ? c.points - 500 : c.points);
    EXPECT_EQ(h.poorPanel->activeSelf(), !c.buys);
    h.engine->runFrame(0.02f);
    EXPECT_EQ(h.points1->text(), std::to_string(h.key("Points")));
    EXPECT_EQ(h.points3->text(), h.points1->text());
    EXPECT_EQ(h.select->object().activeSelf(), c.buys);
    EXPECT_EQ(h.owned->object().activeSelf(), c.buys);
    EXPECT_EQ(h.price->object().activeSelf(), !c.buys);
    if (c.buys) {
      h.menu->BuyFun();  // owned now: no second charge
      EXPECT_EQ(h.key("Points"), c.points - 500);
    } else {
      h.menu->Main_Menu_Buttons("OK");
      EXPECT_FALSE(h.poorPanel->activeSelf());
    }
  }
}

// A price below 0 in the scene would pay points out; the balance stops at
// the largest value, with a log line, instead of wrapping round.
TEST(Main_Menu, APurchaseKeepsThePointsWithinRange) {
  Tractors h;
  // This is 50 below the largest 32-bit value, so a gain of 100 would pass it by 50.
  h.store.setInt("Points", 2147483597);
  h.openMenu();
  h.menu->Vehicle_Selection(1);
  // Changed after the menu has started, so the purchase has to use the price as it stands at that
  // moment.
  h.menu->Vehicle[1]->getComponent<VehicleProperty>()->Price = -100;
  h.menu->BuyFun();
  EXPECT_EQ(h.key("TractorRedIsUnlock"), 1);
  EXPECT_EQ(h.key("Points"), 2147483647);
  EXPECT_TRUE(h.logged("Main_Menu: \"Points\" 2147483597 + 100 passes the largest value; kept at 2147483647"));
}

// The menu's flushes put its keys on the disk at once, before the frame
// ends (a phone may kill the game the moment after); a browse step is no
// flush and reaches the disk with the frame's end.
TEST(Main_Menu, ItsFlushesReachTheDiskBeforeTheFrameEnds) {
  TempFolder folder("tractor-flushes");
  const std::string file = folder / "settings.json";
  SettingsStore disk(file);
  // Enough for the 500-point tractor, with 100 left over to recognise in the file. The flush puts
  // the balance on the disk before the menu opens.
  disk.setInt("Points", 600);
  disk.flush();
  Tractors h(&disk);
  // Opens the file afresh on each call, so it sees what has been written and not what the running
  // store still holds; -1 means the key is not there.
  auto onDisk = [&](std::string_view key) { return SettingsStore(file).getInt(key, -1); };
  h.openMenu();  // the first-run writes
  for (const char* key : {"level1", "level2", "level3", "TractorGreenIsUnlock", "TractorRedIsUnlock"})
    EXPECT_EQ(onDisk(key), key == std::string("TractorRedIsUnlock") ? 0 : 1) << key;
  h.menu->Vehicle_Selection(1);
  EXPECT_EQ(onDisk("TractorNo"), -1) << "a browse step waits for the frame's end";
  h.menu->BuyFun();
  EXPECT_EQ(onDisk("TractorRedIsUnlock"), 1);
  EXPECT_EQ(onDisk("Points"), 100);
  h.menu->SelectFun();
  EXPECT_EQ(onDisk("Carno"), 1);
  h.menu->LevelSelect(0);
  EXPECT_EQ(onDisk("level"), 0);
  h.engine->runFrame(0.02f);
  EXPECT_EQ(onDisk("TractorNo"), 1) << "and is stored with the frame's end";
}

TEST(Main_Menu, SelectOnlyAnOwnedTractor) {
  Tractors h;
  h.store.setInt("TractorBlueIsUnlock", 1);
  h.openMenu();
  h.menu->Main_Menu_Buttons("Play");
  h.menu->Vehicle_Selection(1);
  // The second tractor is locked, so the press changes neither the stored choice nor the panel.
  // One step on is the third, unlocked above, which is stored as index 2.
  h.menu->SelectFun();
  EXPECT_EQ(h.key("Carno"), 0);
  EXPECT_TRUE(h.showroom->activeSelf());
  h.menu->Vehicle_Selection(1);
  h.menu->SelectFun();
  EXPECT_EQ(h.key("Carno"), 2);
  EXPECT_FALSE(h.showroom->activeSelf());
}

TEST(Main_Menu, PanelButtons) {
  struct Case {
    const char* name;
    std::vector<const char*> shown;
    std::vector<const char*> hidden;
  };
  const Case cases[] = {
      {"Back_M", {"Quit"}, {"Main"}},     {"Select", {"Grid1"}, {"Showroom"}},
      {"Mode1", {"Grid1"}, {"Modes"}},    {"Mode2", {"Grid2"}, {"Modes"}},
      {"Mode3", {}, {"Modes"}},           {"MD1_Back", {"Modes"}, {"Grid1"}},
      {"MD2_Back", {"Modes"}, {"Grid2"}}, {"MD3_Back", {"Modes"}, {}},
      {"No", {"Main"}, {"Quit"}},         {"MS_Back", {"Showroom"}, {"Modes", "Main", "Grid1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tractors h;
    h.openMenu();
    // With all six panels on beforehand, a panel in the hidden column can be off only because the
    // press turned it off.
    for (Object* p : {h.mainPanel, h.showroom, h.modes, h.grid1, h.grid2, h.quitPanel}) p->setActive(true);
    h.menu->Main_Menu_Buttons(c.name);
    Object& ui = *h.engine->activeScene()->find("Canvas");
    for (const char* p : c.shown) EXPECT_TRUE(ui.findChild(p)->activeSelf()) << p;
    for (const char* p : c.hidden) EXPECT_FALSE(ui.findChild(p)->activeSelf()) << p;
  }
  Tractors h;
  h.openMenu();
  h.menu->Main_Menu_Buttons("Yes");
  EXPECT_TRUE(h.engine->system().quitRequested());
}

TEST(Main_Menu, SoundButtonsPauseAudioWithoutStoringIt) {
  Tractors h;
  h.openMenu();
  // The fixture attaches no handlers to these buttons, so the clicks have an effect only if the
  // menu has connected them itself.
  h.soundOff->click();
  EXPECT_TRUE(h.engine->system<AudioSystem>().paused());
  EXPECT_TRUE(h.soundOn->object().activeSelf());
  EXPECT_FALSE(h.soundOff->object().activeSelf());
  h.soundOn->click();
  EXPECT_FALSE(h.engine->system<AudioSystem>().paused());
  EXPECT_FALSE(h.soundOn->object().activeSelf());
  EXPECT_TRUE(h.soundOff->object().activeSelf());
  // The pause here lasts for the session only; the key that the other main menu reads must not
  // appear.
  EXPECT_FALSE(h.store.hasKey("IsSoundOn"));
}

TEST(Main_Menu, SoundToggleStartsOnTheCurrentAudioState) {
  for (bool paused : {false, true}) {
    Tractors h;
    // Set before the menu opens. The start has to show the button that fits this state and leave
    // the state itself alone.
    h.engine->system<AudioSystem>().setPaused(paused);
    h.openMenu();
    EXPECT_EQ(h.soundOn->object().activeSelf(), paused);
    EXPECT_EQ(h.soundOff->object().activeSelf(), !paused);
    EXPECT_EQ(h.engine->system<AudioSystem>().paused(), paused);
  }
}

TEST(Main_Menu, LinksOpenConfiguredAddressesOnly) {
  Tractors h;
  h.engine->system().setLink("MoreApps", "https://bayline.example/more");
  h.openMenu();
  h.menu->link("MoreApps");
  h.menu->link("https://elsewhere.example/");  // not a configured link name
  EXPECT_EQ(h.links.opened, std::vector<std::string>{"https://bayline.example/more"});
}

TEST(Main_Menu, ValidateRefusesMismatchedTractorArrays) {
  Tractors h;
  h.openMenu();
  EXPECT_EQ(h.menu->validate(), "");
  // One array is made uneven at a time and then restored, so each refusal has a single cause:
  // three viewpoints for four tractors, then five specs.
  h.menu->CAR_POINTS.pop_back();
  EXPECT_NE(h.menu->validate().find("differ in length"), std::string::npos);
  h.menu->CAR_POINTS.push_back(Ref<Object>(h.points.back()));
  h.menu->Vehicle_Spec_Object.push_back(Ref<Object>(h.specs[0]));
  EXPECT_NE(h.menu->validate().find("differ in length"), std::string::npos);
  h.menu->Vehicle_Spec_Object.pop_back();
  // Valid indexes are 0 to 3, so this is the first one past the end.
  h.menu->index = kTractors;
  EXPECT_NE(h.menu->validate().find("index"), std::string::npos);
}

TEST(Main_Menu_Manager, StoresTheLevelAndLoadsHalfASecondLater) {
  Tractors h;
  Main_Menu_Manager* chooser = nullptr;
  // The scene holds the chooser and nothing else, so it has to work without panels, sounds or
  // level buttons.
  h.add("Plain", [&](Scene& s) { chooser = s.addRoot("Chooser").addComponent<Main_Menu_Manager>(); });
  h.open("Plain");
  chooser->LevelSelect(4);
  // A second press while the load is pending must not disturb it. The runs below check at 0.46 s
  // and 0.52 s, on either side of the half second.
  chooser->LevelSelect(4);
  EXPECT_EQ(h.key("level"), 4);
  h.run(0.46f);
  EXPECT_EQ(h.scene(), "Plain");
  h.run(0.06f);
  EXPECT_EQ(h.scene(), "GamePlay");
  // Unlike the level choice in the tractor menu, this one asks for no ads.
  EXPECT_TRUE(h.ads.calls().empty());
}

}  // namespace
}  // namespace bl::test
