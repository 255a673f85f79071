// The level selection of the three modes, as one table of mode data.
#include <gtest/gtest.h>

#include "frontend/LevelSelection.h"
#include "frontend/levelSelection2.h"
#include "frontend/levelSelection3.h"
#include "platform/audio/AudioSystem.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/VehicleKit.h"
#include "progress/Harness.h"

namespace bl::test {
namespace {

// One row of kModes: the scenes, keys and hooks that let a single test body run against the three
// screens.
struct Mode {
  const char* scene;
  const char* levelKey;
  const char* maxKey;
  const char* nextKey;
  const char* firstVisitKey;
  const char* gameplay;
  const char* vehicles;
  // Highest level that a next-level start loads straight into gameplay; past it the player stays
  // on the grid.
  int lastDirect;
  // Points at a static of the screen class, so its value carries over from one fixture to the
  // next.
  int* currentLevel;
  std::function<LevelSelectionScreen*(Object&)> add;
  std::function<LevelSelectionScreen*()> instance;
};

const Mode kModes[] = {
    {"LevelSelection", "LevelIndex", "MaxPlayed", "IsNext", "abcd", "GamePlay", "VehicleSelection", 18,
     &LevelSelection::Currentlevel, [](Object& o) -> LevelSelectionScreen* { return o.addComponent<LevelSelection>(); },
     [] { return static_cast<LevelSelectionScreen*>(LevelSelection::instlevl.get()); }},
    {"LevelSelection2", "LevelIndex2", "MaxPlayed2", "IsNext2", "abcd2", "GamePlay2", "VechicalSelectoin2", 18,
     &levelSelection2::Currentlevel2,
     [](Object& o) -> LevelSelectionScreen* { return o.addComponent<levelSelection2>(); },
     [] { return static_cast<LevelSelectionScreen*>(levelSelection2::instlevl2.get()); }},
    {"LevelSelection3", "LevelIndex3", "MaxPlayed3", "Next_Level", "abcd3", "GamePlay_Torvane", "VechicalSelectoin_new",
     13, &levelSelection3::Currentlevel3,
     [](Object& o) -> LevelSelectionScreen* { return o.addComponent<levelSelection3>(); },
     [] { return static_cast<LevelSelectionScreen*>(levelSelection3::instlevl3.get()); }},
};

// Records that its object was shown: the direct start shows the loading
// panel and leaves the scene within the same frame.
struct ShownProbe : Component {
  // Must be set before the object is first shown, since onEnabled writes through it without a null
  // check.
  bool* shown = nullptr;
  void onEnabled() override { *shown = true; }
};

constexpr int kLevels = 20;
constexpr int kControls = 3;

// Registers the mode's scene with a builder that openScreen later runs. Tests store their keys
// between construction and openScreen, because the screen reads them while opening. The pointers
// below are null or empty until then, and afterwards refer to the scene built last.
struct Screen : Harness {
  const Mode& mode;
  LevelSelectionScreen* screen = nullptr;
  std::vector<Button*> levels;
  std::vector<Object*> controls;
  Object* levelRing = nullptr;
  Object* controlRing = nullptr;
  Object* controlsMenu = nullptr;
  Object* loading = nullptr;
  // Kept in the fixture rather than the scene, so it can still be read once the panel's scene is
  // gone; a second open does not reset it.
  bool loadingShown = false;

  // `soundOn`: store "IsSoundOn" = 1 so clicks are heard (the screen reads
  // a missing key as 0 and mutes everything).
  explicit Screen(const Mode& m, bool soundOn = true) : mode(m) {
    if (soundOn) store.setInt("IsSoundOn", 1);
    // Empty scenes for the screen to leave to, so a test can check the destination by name.
    for (const char* s : {"MainMenu", m.gameplay, m.vehicles}) addEmpty(s);
    add(m.scene, [this](Scene& s) {
      addSoundManager(s);
      // A second openScreen runs this builder again; without clearing, the first scene's buttons
      // would stay at the front of the lists.
      levels.clear();
      controls.clear();
      Object& grid = s.addRoot("Grid");
      for (int i = 0; i < kLevels; ++i) {
        Object& b = grid.addChild("Level" + std::to_string(i));
        // Five buttons to a row, so button 7 sits at (2, 1, 0). Distinct positions let a ring's
        // position tell which button it marks.
        b.setLocalPosition(Vec3(float(i % 5), float(i / 5), 0.f));
        levels.push_back(b.addComponent<Button>());
      }
      controlsMenu = &s.addRoot("ControlsMenu");
      controlsMenu->setActive(false);
      for (int i = 0; i < kControls; ++i) {
        controls.push_back(&controlsMenu->addChild("Control" + std::to_string(i)));
        controls.back()->setLocalPosition(Vec3(10.f + float(i), -3.f, 0.f));
      }
      loading = &s.addRoot("Loading");
      // Hidden before the probe is added, so building the scene does not count as showing the
      // panel.
      loading->setActive(false);
      loading->addComponent<ShownProbe>()->shown = &loadingShown;
      levelRing = &s.addRoot("LevelRing");
      controlRing = &s.addRoot("ControlRing");
      screen = mode.add(s.addRoot("Screen"));
      for (Button* b : levels) screen->LevelBtns.push_back(Ref<Object>(&b->object()));
      for (Object* c : controls) screen->ControlBtns.push_back(Ref<Object>(c));
      screen->LoadingBg = Ref<Object>(loading);
      screen->ControlsMenu = Ref<Object>(controlsMenu);
      screen->LevelRing = Ref<Object>(levelRing);
      screen->ControlRing = Ref<Object>(controlRing);
    });
  }
  void openScreen() { open(mode.scene); }
  int openCount() const {
    int n = 0;
    for (Button* b : levels) n += b->interactable();
    return n;
  }
};

TEST(LevelSelection, GridOpensLevelsUpToTheUnlockCounter) {
  struct Case {
    int maxPlayed;  // -99: no key
    int open;
  };
  for (const Mode& m : kModes) {
    // The open count is the counter plus one, held between 1 and 20: 5 opens 6, 25 gives 26 and is
    // cut to 20, and -3 gives -2 and is raised to 1. A missing key acts like 0.
    for (Case c : {Case{-99, 1}, Case{0, 1}, Case{5, 6}, Case{19, 20}, Case{25, 20}, Case{-3, 1}}) {
      SCOPED_TRACE(std::string(m.scene) + " MaxPlayed " + std::to_string(c.maxPlayed));
      Screen h(m);
      if (c.maxPlayed != -99) h.store.setInt(m.maxKey, c.maxPlayed);
      h.openScreen();
      EXPECT_EQ(h.openCount(), c.open);
      // The count alone would also pass with the wrong buttons open; this pins the open ones to
      // the start of the grid.
      for (int i = 0; i < c.open; ++i) EXPECT_TRUE(h.levels[i]->interactable()) << i;
      EXPECT_TRUE(h.levels[0]->enabled());
    }
  }
}

TEST(LevelSelection, RingsSitOnTheStoredOrNearestValidButton) {
  struct Case {
    int levelIndex, controlIndex, ringLevel, ringControl;
  };
  // Stored indexes are held to the buttons that exist, 0 to 19 for levels and 0 to 2 for controls:
  // level 20 with control 3 puts the rings on 19 and 2, and -5 with -1 puts both on 0.
  const Case cases[] = {{0, 0, 0, 0}, {7, 2, 7, 2}, {20, 3, 19, 2}, {1000, 99, 19, 2}, {-5, -1, 0, 0}};
  for (const Mode& m : kModes) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(m.scene) + " level " + std::to_string(c.levelIndex));
      Screen h(m);
      h.store.setInt(m.levelKey, c.levelIndex);
      h.store.setInt(m.maxKey, 19);
      h.store.setInt("ControlIndex", c.controlIndex);
      h.openScreen();
      EXPECT_EQ(h.levelRing->position(), h.levels[c.ringLevel]->object().position());
      EXPECT_EQ(h.controlRing->position(), h.controls[c.ringControl]->position());
      // The screen still takes presses.
      h.screen->SelectLevel(3);
      EXPECT_EQ(h.key(m.levelKey), 3);
    }
  }
}

TEST(LevelSelection, FirstVisitMarkerAndInstance) {
  for (const Mode& m : kModes) {
    Screen h(m);
    h.openScreen();
    EXPECT_EQ(h.key(m.firstVisitKey), 1);
    EXPECT_EQ(m.instance(), h.screen);
    // A value the first visit would not write, so finding it again shows that a later visit leaves
    // an existing marker alone.
    h.store.setInt(m.firstVisitKey, 5);
    h.openScreen();
    EXPECT_EQ(h.key(m.firstVisitKey), 5);
    EXPECT_EQ(m.instance(), h.screen);  // the unloaded screen's instance counted as none
  }
}

TEST(LevelSelection, StartSetsTimeSoundMusicAndBanner) {
  for (const Mode& m : kModes) {
    // Here -1 means no key is stored, which is why the fixture is built with soundOn false;
    // otherwise it would write the key itself.
    for (int sound : {-1, 0, 1}) {
      Screen h(m, false);
      if (sound >= 0) h.store.setInt("IsSoundOn", sound);
      // Starts from a nearly frozen clock, so reading 1 afterwards proves that opening the screen
      // reset the scale.
      h.engine->time().setTimeScale(0.0001f);
      h.openScreen();
      EXPECT_FLOAT_EQ(h.engine->time().timeScale(), 1.f);
      EXPECT_EQ(h.engine->system<AudioSystem>().paused(), sound != 1) << m.scene << sound;  // no key reads 0 here
      EXPECT_EQ(SoundManager::Instance->BgSource->clip, &h.menuMusic);
      EXPECT_EQ(h.ads.calls(), (std::vector<std::string>{"hideAllBanners", "showAdaptiveBanner Top 728"}));
      EXPECT_EQ(h.clicksQueued(), 0u);
    }
  }
}

TEST(LevelSelection, LevelPressStoresTheLevelAndOpensTheControls) {
  for (const Mode& m : kModes) {
    Screen h(m);
    h.store.setInt(m.maxKey, 5);
    h.openScreen();
    Vec3 ringBefore = h.levelRing->position();
    h.screen->SelectLevel(3);
    EXPECT_EQ(*m.currentLevel, 3);
    EXPECT_EQ(h.key(m.levelKey), 3);
    EXPECT_TRUE(h.controlsMenu->activeSelf());
    EXPECT_EQ(h.levelRing->position(), ringBefore);  // moves at the next visit
    EXPECT_EQ(h.clicksQueued(), 1u);
    h.screen->BackTolevels();
    EXPECT_FALSE(h.controlsMenu->activeSelf());
    h.screen->NextToGp();
    // The scene change is checked after a frame has run, not straight after the press. The press
    // also works with the controls menu closed again.
    h.engine->runFrame(0.02f);
    EXPECT_EQ(h.scene(), m.vehicles);
  }
}

TEST(LevelSelection, ControlPressSetsTheKitScheme) {
  struct Case {
    int index;
    ControlScheme expected;
    int ring;
  };
  // The kit is put on tilt before each press. Indexes 3 and -1 name no scheme, so tilt stays while
  // the ring goes to the nearest control, 2 or 0; the key still takes the raw index.
  const Case cases[] = {{0, ControlScheme::Buttons, 0},
                        {1, ControlScheme::Tilt, 1},
                        {2, ControlScheme::SteeringWheel, 2},
                        {3, ControlScheme::Tilt, 2},  // the kit keeps tilt from before
                        {-1, ControlScheme::Tilt, 0}};
  for (const Mode& m : kModes) {
    for (const Case& c : cases) {
      Screen h(m);
      h.openScreen();
      h.engine->system<VehicleKit>().setControlScheme(1);
      h.screen->ControlIndex(c.index);
      EXPECT_EQ(h.key("ControlIndex"), c.index);
      EXPECT_EQ(h.controlRing->position(), h.controls[c.ring]->position());
      EXPECT_EQ(h.engine->system<VehicleKit>().controlScheme(), c.expected);
      EXPECT_EQ(h.clicksQueued(), 1u);
    }
  }
}

TEST(LevelSelection, StartDoesNotApplyTheStoredControlScheme) {
  Screen h(kModes[0]);
  h.store.setInt("ControlIndex", 2);
  // Set to differ from the stored index 2, so the scheme still being Buttons shows that opening
  // did not push the stored choice into the kit.
  h.engine->system<VehicleKit>().setControlScheme(0);
  h.openScreen();
  EXPECT_EQ(h.engine->system<VehicleKit>().controlScheme(), ControlScheme::Buttons);
}

TEST(LevelSelection, NextLevelStartsDirectlyUpToTheModesLastLevel) {
  for (const Mode& m : kModes) {
    // Covers both sides of each limit. With lastDirect 18, a stored 17 becomes 18 and starts
    // directly, while 18 becomes 19 and stays on the grid. At the low end -1 becomes 0 and starts,
    // but -7 becomes -6 and does not.
    for (int stored : {4, m.lastDirect - 1, m.lastDirect, 19, -1, -7}) {
      SCOPED_TRACE(std::string(m.scene) + " stored " + std::to_string(stored));
      Screen h(m);
      *m.currentLevel = -100;
      h.store.setInt(m.nextKey, 1);
      h.store.setInt(m.levelKey, stored);
      h.store.setInt(m.maxKey, 19);
      h.openScreen();
      int next = stored + 1;
      EXPECT_EQ(h.key(m.levelKey), next);
      // The flag is cleared even when no level starts, so the request is used up by this one
      // visit.
      EXPECT_EQ(h.key(m.nextKey), 0);
      bool direct = next >= 0 && next <= m.lastDirect;
      // The -100 planted before opening survives when nothing starts directly, although the stored
      // level key has already moved on by one.
      EXPECT_EQ(*m.currentLevel, direct ? next : -100);
      EXPECT_EQ(h.loadingShown, direct);
      if (!direct) {
        // Left on the grid: the ring marks the level just finished.
        EXPECT_EQ(h.levelRing->position(), h.levels[std::clamp(stored, 0, kLevels - 1)]->object().position());
      }
      h.engine->runFrame(0.02f);
      EXPECT_EQ(h.scene(), direct ? m.gameplay : m.scene);
    }
  }
}

TEST(LevelSelection, NextFlagOtherThanOneIsLeftAlone) {
  for (const Mode& m : kModes) {
    Screen h(m);
    // Only 1 asks for the next level; with 2 stored, the level key has to stay at 4 rather than
    // become 5.
    h.store.setInt(m.nextKey, 2);
    h.store.setInt(m.levelKey, 4);
    h.openScreen();
    EXPECT_EQ(h.key(m.nextKey), 2);
    EXPECT_EQ(h.key(m.levelKey), 4);
  }
}

TEST(LevelSelection, BackAndLinks) {
  for (const Mode& m : kModes) {
    Screen h(m);
    h.engine->system().setLink("Promo1", "https://bayline.example/promo1");
    h.openScreen();
    h.screen->Links("Promo1");
    h.screen->Links("RateUs");  // not one of this screen's link names
    // Comparing the whole list also shows that the unknown name opened nothing.
    EXPECT_EQ(h.links.opened, std::vector<std::string>{"https://bayline.example/promo1"});
    // Links make no click sound, so the single click counted below comes from BackToMain.
    EXPECT_EQ(h.clicksQueued(), 0u);
    h.screen->BackToMain();
    EXPECT_EQ(h.clicksQueued(), 1u);
    h.engine->runFrame(0.02f);
    EXPECT_EQ(h.scene(), "MainMenu");
  }
}

}  // namespace
}  // namespace bl::test
