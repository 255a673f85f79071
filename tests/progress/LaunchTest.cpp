// Splash timing, the music and click player, and the ad panel.
#include <gtest/gtest.h>

#include "kit/HeardSounds.h"
#include "platform/Behaviour.h"
#include "platform/ui/Image.h"
#include "progress/ADS_PANEL.h"
#include "progress/Harness.h"
#include "progress/SplashAds.h"

namespace bl::test {
namespace {

struct Splash : Harness {
  Object* panel = nullptr;
  Object* picture = nullptr;
  Splash() {
    addEmpty("MainMenu");
    add("Splash", [this](Scene& s) {
      panel = &s.addRoot("StartPanel");
      picture = &s.addRoot("SplashPicture");
      picture->setActive(false);
      auto* splash = s.addRoot("Splash").addComponent<SplashAds>();
      splash->panel = Ref<Object>(panel);
      splash->splash = Ref<Object>(picture);
    });
  }
};

TEST(SplashAds, StartPanelForOneSecondThenPictureForFourThenMainMenu) {
  Splash h;
  h.engine->time().setTimeScale(0.3f);  // the splash sets it back to 1
  h.open("Splash");                     // one frame of 0.02 s
  EXPECT_FLOAT_EQ(h.engine->time().timeScale(), 1.f);
  h.run(0.96f);  // 0.98 s in
  EXPECT_TRUE(h.panel->activeSelf());
  EXPECT_FALSE(h.picture->activeSelf());
  h.run(0.04f);  // 1.02 s
  EXPECT_FALSE(h.panel->activeSelf());
  EXPECT_TRUE(h.picture->activeSelf());
  h.run(3.96f);  // 4.98 s
  EXPECT_EQ(h.scene(), "Splash");
  h.run(0.04f);
  EXPECT_EQ(h.scene(), "MainMenu");
  EXPECT_TRUE(h.ads.calls().empty());
}

TEST(SplashAds, WaitsOnScaledTime) {
  Splash h;
  h.open("Splash");
  h.engine->time().setTimeScale(0.f);
  h.run(10.f);
  EXPECT_EQ(h.scene(), "Splash");
  EXPECT_TRUE(h.panel->activeSelf());
}

struct Sound : Harness {
  SoundManager* manager = nullptr;
  Sound() {
    add("Menu", [this](Scene& s) { manager = addSoundManager(s); });
  }
  AudioSource& bg() { return *manager->BgSource; }
  AudioSource& clickSource() { return *manager->ClickSource; }
};

TEST(SoundManager, RegistersWhenCreatedAndIsReplacedByTheNextScenesManager) {
  Sound h;
  h.addEmpty("Quiet");
  h.open("Menu");
  ASSERT_EQ(SoundManager::Instance.get(), h.manager);
  h.open("Quiet");  // the unloaded scene's manager counts as none
  EXPECT_EQ(SoundManager::Instance.get(), nullptr);
  h.open("Menu");
  EXPECT_EQ(SoundManager::Instance.get(), h.manager);
}

// Notes which sound manager it finds when its scene starts.
class SoundProbe : public Behaviour {
 public:
  SoundManager* seenAtStart = nullptr;
  void start() override { seenAtStart = SoundManager::Instance.get(); }
};

// The manager registers when it is created, so the scene-start code of
// every behaviour of its scene finds it: also one placed before it in the
// scene, whose start runs first, and after a scene whose manager it
// replaces.
TEST(SoundManager, RegistersBeforeAnySceneStartOfItsScene) {
  Harness h;
  SoundProbe* probe = nullptr;
  SoundManager* manager = nullptr;
  auto build = [&](Scene& s) {
    probe = s.addRoot("Probe").addComponent<SoundProbe>();
    manager = h.addSoundManager(s);
  };
  h.add("First", build);
  h.add("Second", build);
  h.open("First");
  EXPECT_EQ(probe->seenAtStart, manager);
  SoundManager* first = manager;
  h.open("Second");
  EXPECT_NE(manager, first);
  EXPECT_EQ(probe->seenAtStart, manager) << "the new scene's manager, not the unloaded one";
}

TEST(SoundManager, PlayBGReplacesTheMusicAndRestartsTheSameClip) {
  Sound h;
  h.open("Menu");
  h.manager->PlayBG(h.manager->GPSound, 0.5f);
  EXPECT_EQ(h.bg().clip, &h.gameMusic);
  EXPECT_FLOAT_EQ(h.bg().volume, 0.5f);
  EXPECT_TRUE(h.bg().isPlaying());
  h.run(1.f);
  h.manager->PlayBG(h.manager->GPSound, 0.5f);
  EXPECT_TRUE(h.bg().isPlaying());
  EXPECT_NEAR(h.bg().time(), 0.f, 1e-6f);  // from its beginning again
  // The jingle takes the music's place on the same source.
  h.manager->PlayBG(h.manager->LevelComplete, 0.5f);
  EXPECT_EQ(h.bg().clip, &h.complete);
}

TEST(SoundManager, MusicLoopsAndJinglesPlayOnce) {
  struct Case {
    AudioClip* SoundManager::*clip;
    bool loops;
  };
  const Case cases[] = {{&SoundManager::MMSound, true},
                        {&SoundManager::GPSound, true},
                        {&SoundManager::LevelComplete, false},
                        {&SoundManager::LevelFail, false}};
  for (const Case& c : cases) {
    Sound h;
    h.open("Menu");
    for (AudioClip* clip : {&h.menuMusic, &h.gameMusic, &h.complete, &h.fail}) clip->lengthSeconds = 2.f;
    // The source starts out with the opposite flag, as a scene may set it.
    h.bg().loop = !c.loops;
    AudioClip* clip = h.manager->*c.clip;
    h.manager->PlayBG(clip, 0.5f);
    EXPECT_EQ(h.bg().loop, c.loops) << clip->name();
    h.run(3.f);
    EXPECT_EQ(h.bg().isPlaying(), c.loops) << clip->name();
  }
  // Music after a jingle loops again.
  Sound h;
  h.open("Menu");
  h.manager->PlayBG(h.manager->LevelFail, 0.5f);
  h.manager->PlayBG(h.manager->MMSound, 0.5f);
  EXPECT_TRUE(h.bg().loop);
}

TEST(SoundManager, ClickPlaysOnceOnTheClickSource) {
  Sound h;
  h.open("Menu");
  h.clickSource().clip = &h.fail;
  h.clickSource().play();
  h.manager->PlayBtnClick(h.manager->BtnClick);
  EXPECT_FALSE(h.clickSource().isPlaying());  // what sounded on the source is cut
  EXPECT_EQ(h.clicksQueued(), 1u);
  EXPECT_EQ(h.clickSource().clip, &h.fail);  // a one-shot leaves the source's clip alone
  h.manager->PlayBtnClick(h.manager->BtnClick);
  EXPECT_EQ(h.clicksQueued(), 1u) << "the second click cuts the first, still waiting to be heard";
  // Muted audio: the click is asked for and stays unheard.
  h.engine->runFrame(0.02f);
  h.engine->system<AudioSystem>().setPaused(true);
  h.manager->PlayBtnClick(h.manager->BtnClick);
  EXPECT_EQ(h.clicksQueued(), 0u);
}

// Two clicks in quick succession: the second cuts the first, whether the
// first is already sounding (a frame apart) or not yet (the same frame).
TEST(SoundManager, ASecondClickCutsTheFirst) {
  HeardSounds heard;  // outlives the engine, which speaks to it to the end
  Sound h;
  h.engine->system<AudioSystem>().setOutput(&heard);
  h.open("Menu");
  heard.clear();
  h.manager->PlayBtnClick(h.manager->BtnClick);
  h.engine->runFrame(0.02f);
  h.manager->PlayBtnClick(h.manager->BtnClick);
  h.engine->runFrame(0.02f);
  EXPECT_EQ(heard.log,
            (std::vector<std::string>{"cut Click", "play Click on Click", "cut Click", "play Click on Click"}));
  heard.clear();
  h.manager->PlayBtnClick(h.manager->BtnClick);
  h.manager->PlayBtnClick(h.manager->BtnClick);
  h.engine->runFrame(0.02f);
  EXPECT_EQ(heard.log, (std::vector<std::string>{"cut Click", "cut Click", "play Click on Click"}));
  // The music source's stop leaves the click alone.
  heard.clear();
  h.manager->PlayBtnClick(h.manager->BtnClick);
  h.manager->PlayBG(h.manager->MMSound, 0.5f);
  h.engine->runFrame(0.02f);
  EXPECT_EQ(heard.log, (std::vector<std::string>{"cut Click", "cut Bg", "play Click on Click"}));
}

TEST(SoundManager, CallersWithoutAManagerOnlyLog) {
  Harness h;
  h.addEmpty("Quiet");
  h.open("Quiet");
  SoundManager::playMenuMusic(*h.engine);
  SoundManager::playClick(*h.engine);
  ASSERT_FALSE(h.engine->system().lines().empty());
  EXPECT_NE(h.engine->system().lines().back().find("no sound manager"), std::string::npos);
}

TEST(ADS_PANEL, ShowAndHideRearrangeTheAdverts) {
  Harness h;
  Object* panel = nullptr;
  h.add("Screen", [&](Scene& s) {
    panel = &s.addRoot("Panel");
    panel->setActive(false);
    panel->addComponent<ADS_PANEL>();
  });
  h.open("Screen");
  EXPECT_TRUE(h.ads.calls().empty());
  panel->setActive(true);
  EXPECT_EQ(h.ads.calls(), (std::vector<std::string>{"hideAllBanners", "showInterstitial", "showBanner TopLeft",
                                                     "showRectangleBanner BottomLeft"}));
  h.ads.clear();
  panel->setActive(false);
  EXPECT_EQ(h.ads.calls(), (std::vector<std::string>{"hideAllBanners", "showBanner Top"}));
  // Unloading the scene hides the panel once more.
  panel->setActive(true);
  h.ads.clear();
  h.addEmpty("Next");
  h.open("Next");
  EXPECT_EQ(h.ads.calls(), (std::vector<std::string>{"hideAllBanners", "showBanner Top"}));
}

}  // namespace
}  // namespace bl::test
