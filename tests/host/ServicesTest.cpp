// The desktop's services: links open through a spawned program that gets
// the address as one argument (no shell sees it), and the mixer output
// plays, re-pitches, pauses and stops sources and their one-shots on SDL's
// dummy driver.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "host/MixerAudioOutput.h"
#include "host/XdgLinkOpener.h"
#include "kit/TempFolder.h"
#include "platform/audio/AudioSource.h"

namespace bl::host {
namespace {

TEST(XdgLinkOpener, PassesTheAddressAsOneArgumentWithoutAShell) {
  test::TempFolder folder("links");
  const std::string dir = folder.path();
  std::string recorder = dir + "/recorder", out = dir + "/args";
  {
    std::ofstream script(recorder);
    script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > " << out << "\n";
  }
  chmod(recorder.c_str(), 0755);
  XdgLinkOpener opener(recorder);
  // Shell syntax in a query string stays text.
  const std::string url = "https://example.org/p?a=1&b=$(touch " + std::string(dir) + "/owned);c=`id`";
  opener.open(url);
  ASSERT_EQ(opener.lastError(), 0);
  int status = 0;
  ASSERT_EQ(waitpid(opener.lastChild(), &status, 0), opener.lastChild());
  EXPECT_EQ(test::readFile(out), "1\n" + url + "\n");
  EXPECT_FALSE(std::filesystem::exists(std::string(dir) + "/owned"));
  XdgLinkOpener missing(std::string(dir) + "/no-such-program");
  missing.open("https://example.org");
  EXPECT_NE(missing.lastError(), 0);
}

class MixerOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    output = std::make_unique<MixerAudioOutput>(std::string(BAYLINE_SOURCE_DIR) + "/content",
                                                [this](const std::string& l) { log.push_back(l); });
    if (!output->open()) GTEST_SKIP() << "SDL2_mixer cannot open even the dummy driver";
    hum.file = "audio/engine_hum.wav";
    hum.setName("Hum");
    missing.file = "audio/none.wav";
    missing.setName("Missing");
  }
  std::vector<std::string> log;
  std::unique_ptr<MixerAudioOutput> output;
  AudioClip hum, missing;
};

TEST_F(MixerOutputTest, SourcesStartStopAndFollowTheirPitch) {
  EXPECT_EQ(output->driverName(), "dummy");
  AudioSource engineSound, silent;
  engineSound.clip = &hum;
  engineSound.loop = true;
  output->startSource(engineSound, 0.25f);
  EXPECT_EQ(output->playingSources(), 1u);
  engineSound.pitch = 1.8f;
  output->updateSource(engineSound);
  output->setPaused(true);
  output->setSuspended(true);
  output->setPaused(false);
  output->setSuspended(false);
  // Starting again replaces the playing voice rather than adding one.
  output->startSource(engineSound, 0.f);
  EXPECT_EQ(output->playingSources(), 1u);
  silent.clip = &missing;
  output->startSource(silent, 0.f);
  EXPECT_EQ(output->playingSources(), 1u);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("audio/none.wav"), std::string::npos);
  output->stopSource(engineSound);
  output->stopSource(engineSound);
  EXPECT_EQ(output->playingSources(), 0u);
}

// One-shots sound on channels of their own and belong to the source that
// asked: its stop cuts them, another's does not, and once it has gone they
// belong to nobody.
TEST_F(MixerOutputTest, ASourcesStopCutsItsOwnOneShots) {
  AudioSource clicks, horn;
  output->playOneShot(&clicks, hum, 1.f);
  output->playOneShot(&clicks, hum, 1.f);
  output->playOneShot(&horn, hum, 1.f);
  EXPECT_EQ(output->soundingOneShots(clicks), 2u);
  EXPECT_EQ(output->soundingOneShots(horn), 1u);
  output->stopOneShots(clicks);
  EXPECT_EQ(output->soundingOneShots(clicks), 0u);
  EXPECT_EQ(output->soundingOneShots(horn), 1u);
  output->releaseOneShots(horn);
  EXPECT_EQ(output->soundingOneShots(horn), 0u);
  output->stopOneShots(horn);  // nothing of its own left to cut
  // A source's own voice is no one-shot of its.
  horn.clip = &hum;
  output->startSource(horn, 0.f);
  output->stopOneShots(horn);
  EXPECT_EQ(output->playingSources(), 1u);
  output->stopSource(horn);
}

TEST_F(MixerOutputTest, ClipFilesOutsideContentAreRefused) {
  AudioClip escape;
  escape.setName("Escape");
  escape.file = "../../etc/passwd";
  AudioSource source;
  source.clip = &escape;
  output->startSource(source, 0.f);
  output->playOneShot(&source, escape, 1.f);
  EXPECT_EQ(output->playingSources(), 0u);
  ASSERT_EQ(log.size(), 1u) << "logged once, however often it is asked for";
  EXPECT_NE(log[0].find("inside content/"), std::string::npos) << log[0];
}

}  // namespace
}  // namespace bl::host
