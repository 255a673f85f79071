// The binary's --record and --replay: a headless script run recorded to a
// file plays back to the same outcome on a scratch data folder (the
// player's own store untouched), and a tampered or foreign file is told
// apart with a clear message and exit status 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "AppTestKit.h"
#include "app/CommandLine.h"
#include "app/replay/ReplayCommand.h"
#include "platform/SettingsStore.h"

namespace bl::test {
namespace {

namespace fs = std::filesystem;

const char* kScene = R"({"objects": [{"name": "Manager", "components": [{"type": "ScriptProbe"}]}]})";

class ReplayCommandTest : public ::testing::Test {
 protected:
  ReplayCommandTest() : kit({{"scenes/Empty.json", kScene}}) {
    cli.headless = true;
    cli.contentDir = kit.root / "content";
    cli.dataDir = kit.root / "player";
    script = kit.root / "run.script";
    replay = kit.root / "run.replay";
    std::ofstream(script) << "setkey Coins 7\nframes 30\nsetkey Coins 8\nframes 10\nquit\n";
    cli.script = script;
  }

  int record() {
    ReplayCommand command;
    command.recordPath = replay;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int status = command.run(cli);
    testing::internal::GetCapturedStdout();
    err = testing::internal::GetCapturedStderr();
    return status;
  }
  int play() {
    ReplayCommand command;
    command.replayPath = replay;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int status = command.run(cli);
    out = testing::internal::GetCapturedStdout();
    err = testing::internal::GetCapturedStderr();
    return status;
  }

  AppTestKit kit;
  CommandLine cli;
  std::string script, replay, out, err;
};

TEST_F(ReplayCommandTest, RecordsAScriptRunAndPlaysItBackOnAScratchStore) {
  ASSERT_EQ(record(), 0) << err;
  EXPECT_NE(err.find("recorded 40 frames to " + replay), std::string::npos) << err;
  // The player's store now holds the script's last write; the replay must
  // not read or rewrite it.
  {
    SettingsStore store(cli.dataDir + "/settings.json");
    store.setInt("Coins", 1000);
    store.flush();
  }
  ASSERT_EQ(play(), 0) << out << err;
  EXPECT_NE(out.find("replay: 40 frames, scene Empty, vehicle none\n"), std::string::npos) << out;
  EXPECT_NE(out.find("replay: key Coins 8\n"), std::string::npos) << out;
  EXPECT_NE(out.find("replay: the outcome matches the recording\n"), std::string::npos) << out;
  EXPECT_EQ(SettingsStore(cli.dataDir + "/settings.json").getInt("Coins", 0), 1000);
}

TEST_F(ReplayCommandTest, TellsATamperedOutcomeAndAForeignVersion) {
  ASSERT_EQ(record(), 0) << err;
  std::string text = readFile(replay);
  auto at = text.find("okey Coins 8");
  ASSERT_NE(at, std::string::npos) << text;
  std::ofstream(replay) << text.substr(0, at) << "okey Coins 9" << text.substr(at + 12);
  EXPECT_EQ(play(), 1);
  EXPECT_NE(out.find("replay: DIFFERS: recorded key Coins 9\n"), std::string::npos) << out;

  std::ofstream(replay) << "bayline-replay 7" << text.substr(text.find('\n'));
  EXPECT_EQ(play(), 1);
  EXPECT_EQ(err, "--replay: " + replay +
                     ": line 1: replay file version 7 is not supported: this build plays version 1 only; record it "
                     "again with this build\n");
  EXPECT_TRUE(out.empty()) << out;
}

}  // namespace
}  // namespace bl::test
