// Main menu buttons, the sound switch, links, and the mode selection.
#include <gtest/gtest.h>

#include "frontend/MainMenu.h"
#include "frontend/SceneButton.h"
#include "frontend/modeselection.h"
#include "kit/TempFolder.h"
#include "platform/audio/AudioSystem.h"
#include "progress/Harness.h"

namespace bl::test {
namespace {

// Drives the main menu and the mode selection in scenes built in code, then checks what a press
// leaves behind: stored keys, recorded ad calls, opened links, the audio pause state and the
// active scene. The fixture registers its scenes in the constructor but builds none, so a test can
// store keys or change links first and the scene's start then sees them. The object pointers are
// filled by the scene builder and are usable only after open. A scene change asked for by a press
// shows only once a frame has run.
struct Menu : Harness {
  MainMenu* menu = nullptr;
  Object* soundOn = nullptr;
  Object* soundOff = nullptr;
  Object* quit = nullptr;
  Menu() {
    // These are the places the buttons lead to. Registering them empty lets a load succeed and be
    // recognised by the scene's name alone.
    for (const char* s :
         {"ModeSelection", "LevelSelection", "LevelSelection2", "LevelSelection3", "TruckMenu", "TractorMenu"})
      addEmpty(s);
    // The builder captures this and sets the pointers anew whenever it runs, so after a reload
    // they refer to the new scene's objects.
    add("MainMenu", [this](Scene& s) {
      addSoundManager(s);
      soundOn = &s.addRoot("SoundOnBtn");
      soundOff = &s.addRoot("SoundOffBtn");
      quit = &s.addRoot("QuitDialogue");
      quit->setActive(false);
      menu = s.addRoot("MainMenu").addComponent<MainMenu>();
      menu->SoundOnBtn = Ref<Object>(soundOn);
      menu->SoundOffBtn = Ref<Object>(soundOff);
      menu->QuitDialogue = Ref<Object>(quit);
    });
    // Links are set by name before any scene opens, which lets a test replace one first, as the
    // address test does with RateUs.
    engine->system().setLink("RateUs", "https://bayline.example/rate");
    engine->system().setLink("MoreApps", "https://bayline.example/more");
    engine->system().setLink("Policy", "https://bayline.example/policy");
    engine->system().setLink("Stunt", "https://bayline.example/stunt");
    engine->system().setLink("Stunt_Bike", "https://bayline.example/stunt-bike");
  }
  bool paused() { return engine->system<AudioSystem>().paused(); }
  // Goes through the singleton, so it needs an open scene that has a sound manager.
  AudioSource& bg() { return *SoundManager::Instance->BgSource; }
};

// A missing key counts as sound on, and so does 7; of the values tried only 0 pauses the audio.
// The visible button is the one for the opposite state: SoundOn shows while the sound is off.
TEST(MainMenu, StartAppliesTheStoredSoundSwitch) {
  struct Case {
    int stored;  // -1: no key
    bool paused;
    bool onButtonShown;
  };
  for (Case c : {Case{-1, false, false}, Case{1, false, false}, Case{0, true, true}, Case{7, false, false}}) {
    Menu h;
    if (c.stored >= 0) h.store.setInt("IsSoundOn", c.stored);
    // A stopped clock is set up first, so the later check for 1 proves that the menu's start puts
    // the time scale back.
    h.engine->time().setTimeScale(0.f);
    h.open("MainMenu");
    EXPECT_EQ(h.paused(), c.paused) << c.stored;
    EXPECT_EQ(h.soundOn->activeSelf(), c.onButtonShown) << c.stored;
    EXPECT_EQ(h.soundOff->activeSelf(), !c.onButtonShown) << c.stored;
    EXPECT_FLOAT_EQ(h.engine->time().timeScale(), 1.f);
    EXPECT_EQ(h.bg().clip, &h.menuMusic);  // the music starts even when paused
    EXPECT_TRUE(h.bg().isPlaying());
    // The condition can hold only in the row with -1, where the test stored nothing, so a key
    // found there must have come from the start.
    EXPECT_FALSE(h.store.hasKey("IsSoundOn") && c.stored < 0) << "the start reads the key, never writes it";
    EXPECT_EQ(h.ads.calls(), (std::vector<std::string>{"hideAllBanners", "showAdaptiveBanner Top 728"}));
  }
}

// Each row presses one name on a fresh menu, so no row depends on another. Names are matched with
// their case: "play" stays on the main menu, where "Play" leaves it.
TEST(MainMenu, ButtonTable) {
  struct Case {
    const char* name;
    std::function<void(Menu&)> check;
  };
  const Case cases[] = {
      {"Play",
       [](Menu& h) {
         h.engine->runFrame(0.02f);
         EXPECT_EQ(h.scene(), "ModeSelection");
       }},
      {"SoundOff",
       [](Menu& h) {
         EXPECT_EQ(h.key("IsSoundOn"), 0);
         EXPECT_TRUE(h.paused());
         // With the sound now off, the button that turns it on again takes the other's place.
         EXPECT_TRUE(h.soundOn->activeSelf());
         EXPECT_FALSE(h.soundOff->activeSelf());
       }},
      {"SoundOn",
       [](Menu& h) {
         EXPECT_EQ(h.key("IsSoundOn"), 1);
         EXPECT_FALSE(h.paused());
         EXPECT_FALSE(h.soundOn->activeSelf());
         EXPECT_TRUE(h.soundOff->activeSelf());
         EXPECT_NEAR(h.bg().time(), 0.f, 1e-6f);  // the menu music from its start
       }},
      {"Quit",
       [](Menu& h) {
         EXPECT_TRUE(h.quit->activeSelf());
         EXPECT_EQ(h.ads.calls(), (std::vector<std::string>{"hideBanner BottomLeft", "showInterstitial"}));
       }},
      {"YesQuit", [](Menu& h) { EXPECT_TRUE(h.engine->system().quitRequested()); }},
      {"DontQuit",
       [](Menu& h) {
         EXPECT_FALSE(h.quit->activeSelf());
         EXPECT_TRUE(h.ads.calls().empty());  // the hidden banner stays hidden
       }},
      {"RateUs", [](Menu& h) { EXPECT_EQ(h.links.opened, std::vector<std::string>{"https://bayline.example/rate"}); }},
      {"MoreApps",
       [](Menu& h) { EXPECT_EQ(h.links.opened, std::vector<std::string>{"https://bayline.example/more"}); }},
      {"Policy",
       [](Menu& h) { EXPECT_EQ(h.links.opened, std::vector<std::string>{"https://bayline.example/policy"}); }},
      {"NoAds",
       [](Menu& h) {
         EXPECT_EQ(h.key("AdsOn"), 1);
         EXPECT_EQ(h.engine->system().lines().back(), "NoAds");
         EXPECT_TRUE(h.ads.calls().empty());
       }},
      {"play",
       [](Menu& h) {
         h.engine->runFrame(0.02f);
         EXPECT_EQ(h.scene(), "MainMenu");
       }},
      {"", [](Menu& h) { EXPECT_TRUE(h.links.opened.empty()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Menu h;
    h.open("MainMenu");
    // The dialogue must be open before DontQuit, or its hidden check would prove nothing; for Quit
    // it must be closed for the same reason.
    h.quit->setActive(c.name == std::string("DontQuit"));
    // Lets the music move on from its start, so that the SoundOn row can tell a restart from a
    // track left running.
    h.run(0.5f);
    // The start has already shown banners. Without this the rows that expect no ad calls, or an
    // exact list, would see those too.
    h.ads.clear();
    h.engine->system().clearLines();
    h.menu->OnButtonClick(c.name);
    // Every name ends with the click; "SoundOff" has muted it first.
    EXPECT_EQ(h.clicksQueued(), c.name == std::string("SoundOff") ? 0u : 1u);
    c.check(h);
  }
}

// Works on a real settings file with its own engine. No frame runs between the two presses and the
// read, so the value can reach the disk only through the presses themselves.
TEST(MainMenu, QuitPersistsWhatWasChangedThisFrame) {
  TempFolder folder("mainmenu-quit");
  std::string path = folder / "settings.json";
  {
    SettingsStore disk(path);
    RecordingAds ads;
    CodeSceneSource scenes;
    MainMenu* menu = nullptr;
    scenes.add("MainMenu", [&](Scene& s) {
      menu = s.addRoot("MainMenu").addComponent<MainMenu>();
      menu->SoundOnBtn = Ref<Object>(&s.addRoot("SoundOnBtn"));
      menu->SoundOffBtn = Ref<Object>(&s.addRoot("SoundOffBtn"));
      menu->QuitDialogue = Ref<Object>(&s.addRoot("QuitDialogue"));
    });
    // The engine is handed the addresses of the store, the ads and the scene source, so these are
    // declared before it and outlive it.
    Engine engine(Engine::Services{&disk, &ads, nullptr, &scenes});
    ASSERT_TRUE(engine.loadSceneNow("MainMenu"));
    engine.runFrame(0.02f);
    menu->OnButtonClick("SoundOff");
    menu->OnButtonClick("YesQuit");
    EXPECT_TRUE(engine.system().quitRequested());
    // Read back from the disk before the frame ends, as after a kill.
    SettingsStore reread(path);
    // The default of -1 tells a key that never reached the file from a stored 0.
    EXPECT_EQ(reread.getInt("IsSoundOn", -1), 0);
  }
}

TEST(MainMenu, OtherTitleLinks) {
  Menu h;
  h.open("MainMenu");
  h.menu->Stunt();
  h.menu->Stunt_Bike();
  EXPECT_EQ(h.links.opened,
            (std::vector<std::string>{"https://bayline.example/stunt", "https://bayline.example/stunt-bike"}));
}

// An address is opened whole or not at all. The first row keeps its query and fragment; the
// others, with another scheme, a space, shell characters or no text, must leave the list empty.
TEST(MainMenu, LinksOpenOnlyWebAddressesAndExactlyThem) {
  struct Case {
    const char* address;
    bool opens;
  };
  const Case cases[] = {
      {"https://bayline.example/rate?a=1&b=2#top", true},  // handed over whole, as one argument
      // xdg-open is itself a shell script: what a shell could act on never reaches it.
      {"https://bayline.example/rate?a=1&b=$(reboot);`id`|tee", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"https://bayline.example/ x; rm -rf ~", false},
      {"", false},
  };
  for (const Case& c : cases) {
    Menu h;
    h.engine->system().setLink("RateUs", c.address);
    h.open("MainMenu");
    h.menu->OnButtonClick("RateUs");
    if (c.opens) EXPECT_EQ(h.links.opened, std::vector<std::string>{c.address});
    else EXPECT_TRUE(h.links.opened.empty()) << c.address;
  }
}

TEST(ModeSelection, ButtonsLoadTheirScenesWithoutAClick) {
  struct Case {
    void (modeselection::*op)();
    const char* scene;
  };
  const Case cases[] = {{&modeselection::mode1, "LevelSelection"},
                        {&modeselection::mode2, "LevelSelection2"},
                        {&modeselection::mode3, "LevelSelection3"},
                        {&modeselection::backtomenu, "MainMenu"}};
  for (const Case& c : cases) {
    Menu h;
    modeselection* screen = nullptr;
    // Takes the place of the empty scene that the fixture registered under this name. The sound
    // manager is there so that a click, if one were played, would be counted.
    h.add("ModeSelection", [&](Scene& s) {
      h.addSoundManager(s);
      screen = s.addRoot("Modes").addComponent<modeselection>();
    });
    h.open("ModeSelection");
    EXPECT_EQ(h.ads.calls(), (std::vector<std::string>{"hideAllBanners", "showAdaptiveBanner Top 728"}));
    (screen->*c.op)();
    // Counted before the frame that changes the scene, while the sound manager of this screen is
    // still the current one.
    EXPECT_EQ(h.clicksQueued(), 0u);
    h.engine->runFrame(0.02f);
    EXPECT_EQ(h.scene(), c.scene);
  }
}

TEST(ModeSelection, OtherTitleLinksAndExtras) {
  Menu h;
  modeselection* screen = nullptr;
  SceneButton* extras = nullptr;
  h.add("ModeSelection", [&](Scene& s) {
    screen = s.addRoot("Modes").addComponent<modeselection>();
    extras = s.addRoot("Extras").addComponent<SceneButton>();
  });
  h.open("ModeSelection");
  screen->Stunt1();
  screen->Stunt_Bike1();
  EXPECT_EQ(h.links.opened,
            (std::vector<std::string>{"https://bayline.example/stunt", "https://bayline.example/stunt-bike"}));
  for (const char* menu : {"TractorMenu", "TruckMenu"}) {
    // The load in the previous pass has left this scene, so it is opened again, which also points
    // extras at the new button.
    h.open("ModeSelection");
    extras->LoadScene(menu);
    h.engine->runFrame(0.02f);
    EXPECT_EQ(h.scene(), menu);
  }
  h.open("ModeSelection");
  // A name that no scene is registered under must leave the current scene running.
  extras->LoadScene("NoSuchMenu");
  h.engine->runFrame(0.02f);
  EXPECT_EQ(h.scene(), "ModeSelection");
}

}  // namespace
}  // namespace bl::test
