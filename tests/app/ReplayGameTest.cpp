// The whole game, recorded and played back on three gameplay levels (one of
// each driving mode): every frame ends with the player's car in the same
// pose to the last bit, and the run with the same store.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "kit/TempFolder.h"
#include "app/ControlScript.h"
#include "app/GameApp.h"
#include "app/HeadlessRunner.h"
#include "app/replay/ReplayCommand.h"
#include "app/replay/ReplayFile.h"
#include "app/replay/ReplayPlayer.h"
#include "app/replay/ReplayRecorder.h"
#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleKit.h"

namespace bl {
namespace {

namespace fs = std::filesystem;

struct Level {
  const char* scene;
  const char* levelKey;
  const char* startButton;
};

void PrintTo(const Level& level, std::ostream* out) { *out << level.scene; }

struct Pose {
  Vec3 position{0.f};
  Quat rotation{1.f, 0.f, 0.f, 0.f};
  bool operator==(const Pose& o) const { return position == o.position && rotation == o.rotation; }
};

Pose poseOf(Engine& engine) {
  Pose p;
  if (VehicleController* car = engine.system<VehicleKit>().activePlayerVehicle()) {
    p.position = car->object().position();
    p.rotation = car->object().rotation();
  }
  return p;
}

// A game over the shipped content with a data folder of its own.
class Game {
 public:
  Game() : app_(options(dir_.path())), runner_(app_, 60) {}
  GameApp& app() { return app_; }
  HeadlessRunner& runner() { return runner_; }
  Engine& engine() { return app_.engine(); }

 private:
  static GameApp::Options options(const std::string& dir) {
    GameApp::Options o;
    o.dataDir = dir;
    o.contentDir = std::string(BAYLINE_SOURCE_DIR) + "/content";
    o.recordingAds = true;
    return o;
  }
  test::TempFolder dir_{"replay-game"};
  GameApp app_;
  HeadlessRunner runner_;
};

// Pedals and steering that change every few frames, after the start panel;
// one frame a line, so the test sees the pose after each.
std::vector<std::string> drivingScript(const Level& level) {
  std::vector<std::string> lines;
  auto frames = [&lines](int n) { lines.insert(lines.end(), static_cast<size_t>(n), "frames 1"); };
  frames(30);
  lines.push_back(std::string("press ") + level.startButton);
  frames(30);
  const char* inputs[] = {"0.7 0 0 0", "0.7 0 0.4 0", "0.5 0 -0.6 0", "0 1 0 0", "0 0 0.3 1", "0.8 0 -0.2 0"};
  for (int i = 0; i < 24; ++i) {
    lines.push_back(std::string("drive ") + inputs[i % 6]);
    frames(7 + i % 5);
  }
  lines.push_back("drive 0 1 0 0");
  frames(60);
  return lines;
}

class ReplayGame : public ::testing::TestWithParam<Level> {};

TEST_P(ReplayGame, EveryFrameEndsInTheRecordedPose) {
  const Level& level = GetParam();
  std::vector<Pose> recordedPoses;
  Replay recorded;
  {
    Game game;
    Engine& engine = game.engine();
    engine.settings().setInt(level.levelKey, 0);
    engine.settings().setInt("CarIndex", 0);
    ReplayRecorder recorder(engine, 1234);
    std::string error;
    ASSERT_TRUE(game.app().start(level.scene, error)) << error;
    recorder.setStartScene(engine.activeSceneName());
    ControlScript control(game.runner());
    for (const auto& line : drivingScript(level)) {
      std::string answer = control.execute(line);
      ASSERT_EQ(answer.rfind("error", 0), std::string::npos) << line << " -> " << answer;
      if (line.rfind("press", 0) == 0) recorder.noteAction(line);
      if (line == "frames 1") recordedPoses.push_back(poseOf(engine));
    }
    recorded = recorder.finish();
  }
  ASSERT_TRUE(recorded.outcome.hasVehicle) << level.scene;
  ASSERT_EQ(recorded.frameCount(), recordedPoses.size());
  // The car moved: the poses compared below are not all the spawn pose.
  EXPECT_GT(glm::length(recordedPoses.back().position - recordedPoses.front().position), 2.f) << level.scene;

  // Through the file, as --replay reads it, in a game of its own.
  Replay fromFile;
  std::string error;
  ASSERT_TRUE(ReplayFile::parse(ReplayFile::toText(recorded), fromFile, error)) << error;
  Game game;
  ReplayPlayer::prepare(game.engine(), fromFile);
  ASSERT_TRUE(game.app().start(fromFile.scene, error)) << error;
  ReplayPlayer player(game.runner(), fromFile);
  size_t frame = 0;
  while (!player.framesDone()) {
    game.engine().runFrame(0.f);
    ASSERT_TRUE(poseOf(game.engine()) == recordedPoses[frame]) << level.scene << ": frame " << frame;
    ++frame;
  }
  player.finish();
  EXPECT_TRUE(player.faults().empty()) << player.faults().front();
  EXPECT_TRUE(player.outcome() == recorded.outcome) << level.scene;
  EXPECT_EQ(player.outcome().store, recorded.outcome.store);
}

INSTANTIATE_TEST_SUITE_P(Modes, ReplayGame,
                         ::testing::Values(Level{"GamePlay", "LevelIndex", "OkObj"},
                                           Level{"GamePlay2", "LevelIndex2", "OkObj"},
                                           Level{"GamePlay_Torvane", "LevelIndex3", "startGame"}),
                         [](const auto& info) { return std::string(info.param.scene); });

// The replay --benchmark plays must still come out as recorded on today's
// content; when a level's layout changes on purpose, record it again with
// the command in bench/replays/level.script.
TEST(ShippedReplay, StillEndsAsRecorded) {
  Replay replay;
  std::string error;
  ASSERT_TRUE(ReplayFile::load(ReplayCommand::shippedReplay(), replay, error)) << error;
  ASSERT_TRUE(replay.hasOutcome);
  Game game;
  ReplayPlayer::prepare(game.engine(), replay);
  ASSERT_TRUE(game.app().start(replay.scene, error)) << error;
  ReplayPlayer player(game.runner(), replay);
  EXPECT_EQ(player.playToEnd(), replay.frameCount());
  EXPECT_TRUE(player.faults().empty()) << player.faults().front();
  EXPECT_TRUE(player.outcome() == replay.outcome)
      << "the shipped replay no longer plays to its recorded end: record it again (bench/replays/level.script)";
  EXPECT_EQ(replay.outcome.store.at("MaxPlayed"), 1);  // it completes level 0
}

}  // namespace
}  // namespace bl
