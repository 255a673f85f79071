// Killing the game (kill -9) at any moment of play never loses progress that
// had been persisted and never leaves a torn settings file: the next start
// finds every acknowledged write, with nothing moved aside.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "kit/GameProcess.h"

namespace bl::test {
namespace {

int roundsFromEnvironment(int fallback) {
  const char* v = std::getenv("BAYLINE_KILL_ROUNDS");
  return v && std::atoi(v) > 0 ? std::atoi(v) : fallback;
}

// What a round of play does between its persists, chosen at random: scene
// loads (mid-load kills), driving, button presses and runs of frames.
const char* const kPlay[] = {
    "load GamePlay", "load GamePlay2",    "load GamePlay_Torvane", "load MainMenu", "load TruckMission",
    "press OkObj",   "drive 0.7 0 0.3 0", "drive 0 1 -0.5 1",      "seconds 0.4",   "frames 7",
};
const char* const kScenes[] = {"Splash", "MainMenu", "GamePlay", "GamePlay2", "GamePlay_Torvane"};

struct Step {
  std::string lines;
  int answers = 0;
  int value = -1;  // the Progress value this step persists, -1 for play only
};

TEST(KilledDuringPlay, EveryAcknowledgedPersistSurvivesAndNoFileIsTorn) {
  TempFolder data("kill");
  const int rounds = roundsFromEnvironment(40);
  std::mt19937 rng(20261223);
  int acknowledged = 0;  // the highest value known to be on disk
  int sent = 0;          // the highest value ever sent
  int killedMidLoad = 0;
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::string errPath = data / "stderr.txt";
    Launch launch;
    launch.args = {"--data-dir", data / "game", "--scene", kScenes[rng() % std::size(kScenes)]};
    GameProcess game(launch, errPath);

    std::vector<Step> steps;
    steps.push_back({"key Progress\nkey Mirror", 2});
    for (int i = 0; i < 30; ++i) {
      if (rng() % 2) {
        steps.push_back({kPlay[rng() % std::size(kPlay)], 1});
      } else {
        ++sent;
        // Two keys that must always match, persisted at the end of the frame.
        steps.push_back(
            {"setkey Progress " + std::to_string(sent) + "\nsetkey Mirror " + std::to_string(sent) + "\nframes 1", 3,
             sent});
      }
    }
    std::string all;
    for (const auto& s : steps) all += s.lines + "\n";
    ASSERT_TRUE(game.send(all));

    // The start finds what the last round had persisted.
    std::string progress = game.answer(), mirror = game.answer();
    ASSERT_FALSE(progress.empty()) << "no answer: " << readFile(errPath);
    int found = 0;
    if (progress != "key Progress absent")
      found = std::atoi(progress.substr(std::string("key Progress ").size()).c_str());
    EXPECT_EQ(mirror, progress == "key Progress absent" ? "key Mirror absent" : "key Mirror " + std::to_string(found));
    EXPECT_GE(found, acknowledged);
    EXPECT_LE(found, sent);
    acknowledged = found;
    EXPECT_EQ(countLines(readFile(errPath), "settings:"), 0) << readFile(errPath);

    // Read a random share of the answers, spin a random while, and kill.
    const size_t stop = 1 + rng() % (steps.size() - 1);
    for (size_t s = 1; s < stop; ++s) {
      for (int a = 0; a < steps[s].answers; ++a) ASSERT_FALSE(game.answer().empty()) << readFile(errPath);
      if (steps[s].value > 0) acknowledged = steps[s].value;
    }
    killedMidLoad += steps[stop].lines.rfind("load", 0) == 0;
    volatile unsigned sink = 0;
    for (unsigned i = 0, spin = rng() % 3000000; i < spin; ++i) sink = i;
    (void)sink;
    game.kill9();
    const int status = game.wait();
    // Killed by us, not dead of its own accord.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << describeStatus(status) << "\n"
                                                                    << readFile(errPath);
  }

  // The last start: everything acknowledged is there, the file is whole and
  // the killed writers' temp files are gone.
  GameProcess game(Launch{{"--data-dir", data / "game"}}, data / "stderr.txt");
  const std::string progress = game.ask("key Progress");
  ASSERT_EQ(progress.rfind("key Progress ", 0), 0u) << progress;
  const int found = std::atoi(progress.substr(13).c_str());
  EXPECT_GE(found, acknowledged);
  EXPECT_LE(found, sent);
  EXPECT_EQ(game.ask("key Mirror"), "key Mirror " + std::to_string(found));
  EXPECT_EQ(game.ask("quit"), "quit");
  EXPECT_TRUE(exitedCleanly(game.wait())) << readFile(data / "stderr.txt");
  EXPECT_EQ(countLines(readFile(data / "stderr.txt"), "settings:"), 0);
  std::vector<std::string> left = listFolder(data / "game");
  std::erase(left, "bayline.log");  // there when something was logged
  EXPECT_EQ(left, (std::vector<std::string>{"bayline.lock", "settings.json"}));
  RecordProperty("rounds", rounds);
  RecordProperty("killed_during_a_load", killedMidLoad);
}

}  // namespace
}  // namespace bl::test
