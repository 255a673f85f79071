// Sources keep their place in their clip under the global pause; one-shots
// reach the output once and a source's stop cuts its own; the music keeps
// running while the game is frozen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"

namespace bl {
namespace {

class LogOutput : public AudioOutput {
 public:
  std::vector<std::string> log;
  void startSource(const AudioSource& s, float from) override {
    log.push_back("start " + s.clip->name() + " " + std::to_string(static_cast<int>(from * 1000)));
  }
  void stopSource(const AudioSource& s) override { log.push_back("stop " + s.clip->name()); }
  void playOneShot(const AudioSource* owner, const AudioClip& clip, float volume) override {
    log.push_back("oneShot " + clip.name() + " " + std::to_string(static_cast<int>(volume * 100 + 0.5f)) +
                  (owner ? " of " + owner->object().name() : std::string(" of nobody")));
  }
  void stopOneShots(const AudioSource& owner) override { log.push_back("cut " + owner.object().name()); }
  void releaseOneShots(const AudioSource& owner) override { log.push_back("let go " + owner.object().name()); }
  void setPaused(bool paused) override { log.push_back(paused ? "pause" : "resume"); }
};

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    music.setName("Music");
    music.lengthSeconds = 10.f;
    click.setName("Click");
    click.lengthSeconds = 0.1f;
    engine.setSceneSource(&scenes);
    scenes.add("Menu", [this](Scene& s) {
      player = s.addRoot("SoundManager").addComponent<AudioSource>();
      player->clip = &music;
      player->loop = true;
      clicks = s.addRoot("Clicks").addComponent<AudioSource>();
      clicks->volume = 0.5f;
    });
    audio().setOutput(&out);
    ASSERT_EQ(out.log, std::vector<std::string>{"resume"});  // a new output learns the pause state
    out.log.clear();
    ASSERT_TRUE(engine.loadSceneNow("Menu"));
  }
  void TearDown() override { audio().setOutput(nullptr); }
  AudioSystem& audio() { return engine.system<AudioSystem>(); }
  void frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) engine.runFrame(dt);
  }
  AudioClip music, click;
  LogOutput out;
  Engine engine;
  CodeSceneSource scenes;
  AudioSource* player = nullptr;
  AudioSource* clicks = nullptr;
};

TEST_F(AudioTest, PauseHoldsEverySourceWhereItIsAndResumeCarriesOn) {
  player->play();
  frames(5);
  EXPECT_NEAR(player->time(), 0.5f, 1e-4f);
  audio().setPaused(true);
  frames(10);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_NEAR(player->time(), 0.5f, 1e-4f);
  audio().setPaused(true);  // a second pause is no second message
  audio().setPaused(false);
  frames(3);
  EXPECT_NEAR(player->time(), 0.8f, 1e-4f);
  EXPECT_EQ(out.log, (std::vector<std::string>{"start Music 0", "pause", "resume"}));
}

TEST_F(AudioTest, OneShotsReachTheOutputOnceAtTheSourceVolume) {
  clicks->playOneShot(&click, 0.6f);
  clicks->playOneShot(nullptr);  // nothing to play
  EXPECT_EQ(audio().pendingOneShots().size(), 1u);
  EXPECT_TRUE(out.log.empty());
  frames(1);
  frames(1);
  EXPECT_EQ(out.log, std::vector<std::string>{"oneShot Click 30 of Clicks"});
  EXPECT_FALSE(clicks->isPlaying());  // a one-shot does not replace the clip
}

// A source's stop cuts its own one-shots: those still waiting for the
// frame's hand-over are dropped, those sounding are cut; another source's
// one-shots go on. A source that goes lets its one-shots ring out.
TEST_F(AudioTest, AStopCutsTheSourcesOwnOneShots) {
  // Within one frame: the second click cuts the first before it is heard.
  clicks->stop();
  clicks->playOneShot(&click);
  clicks->stop();
  clicks->playOneShot(&click);
  player->playOneShot(&click);
  frames(1);
  EXPECT_EQ(out.log, (std::vector<std::string>{"cut Clicks", "cut Clicks", "oneShot Click 50 of Clicks",
                                               "oneShot Click 100 of SoundManager"}));
  // A frame later: the one sounding is cut at the output.
  out.log.clear();
  clicks->stop();
  clicks->playOneShot(&click);
  frames(1);
  EXPECT_EQ(out.log, (std::vector<std::string>{"cut Clicks", "oneShot Click 50 of Clicks"}));
  // The source goes with a click waiting: it is heard, owned by nobody.
  out.log.clear();
  clicks->playOneShot(&click);
  clicks->object().setActive(false);
  frames(1);
  EXPECT_EQ(out.log, (std::vector<std::string>{"let go Clicks", "oneShot Click 50 of nobody"}));
}

TEST_F(AudioTest, AClickBeforeThePauseIsHeardOneDuringItIsNot) {
  clicks->playOneShot(&click);
  audio().setPaused(true);
  clicks->playOneShot(&click);
  frames(1);
  audio().setPaused(false);
  frames(1);
  EXPECT_EQ(out.log, (std::vector<std::string>{"oneShot Click 50 of Clicks", "pause", "resume"}));
}

TEST_F(AudioTest, MusicRunsInRealTimeWhileTheGameIsFrozen) {
  player->play();
  engine.time().setTimeScale(0.f);
  frames(4);
  EXPECT_NEAR(player->time(), 0.4f, 1e-4f);
}

TEST_F(AudioTest, AClipPlayedOnceEndsAndALoopWraps) {
  clicks->clip = &music;
  clicks->loop = false;
  clicks->play();
  player->play();
  frames(21, 0.5f);  // 10.5 s
  EXPECT_FALSE(clicks->isPlaying());
  EXPECT_TRUE(player->isPlaying());
  EXPECT_NEAR(player->time(), 0.5f, 1e-3f);
  EXPECT_EQ(out.log, (std::vector<std::string>{"start Music 0", "start Music 0", "stop Music"}));
}

TEST_F(AudioTest, PlayRestartsStopRewindsAndHidingStops) {
  player->play();
  frames(2);
  player->play();
  EXPECT_EQ(player->time(), 0.f);
  frames(2);
  player->object().setActive(false);
  EXPECT_FALSE(player->isPlaying());
  player->play();  // inactive: refused with a log line
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(out.log, (std::vector<std::string>{"start Music 0", "stop Music", "start Music 0", "let go SoundManager",
                                               "stop Music"}));
}

TEST_F(AudioTest, PlayOnAwakeStartsWhenTheSourceComesOn) {
  scenes.add("Level", [this](Scene& s) {
    Object& o = s.addRoot("Horn");
    auto* src = o.addComponent<AudioSource>();
    src->clip = &music;
    src->playOnAwake = true;
    o.setActive(false);
  });
  ASSERT_TRUE(engine.loadSceneNow("Level"));
  out.log.clear();
  Object* horn = engine.activeScene()->find("Horn");
  horn->setActive(true);
  EXPECT_TRUE(horn->getComponent<AudioSource>()->isPlaying());
  EXPECT_EQ(out.log, std::vector<std::string>{"start Music 0"});
}

TEST_F(AudioTest, ThePauseOutlivesTheScene) {
  audio().setPaused(true);
  ASSERT_TRUE(engine.loadSceneNow("Menu"));
  EXPECT_TRUE(audio().paused());
}

}  // namespace
}  // namespace bl
