// The command line: what each option sets and the exit statuses of bad ones.
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>

#include "app/CommandLine.h"

namespace bl::test {
namespace {

// CLI11 takes the first argument as the program name and skips it, so one is put in front. A
// result of -1 means the options were accepted and the program carries on; anything else is the
// exit status to leave with.
int parse(CommandLine& cli, std::vector<const char*> args) {
  CLI::App app{"test"};
  app.set_version_flag("--version", "1.0");
  cli.addOptions(app);
  args.insert(args.begin(), "bayline");
  return cli.parse(app, static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, OptionsFillTheSettings) {
  CommandLine cli;
  ASSERT_EQ(
      parse(cli, {"--headless", "--script", "-", "--scene", "GamePlay", "--data-dir", "/d", "--fps", "30", "--seed",
                  "7", "--window", "800x600", "--fps-cap", "144", "--frames", "12", "--antialias", "fxaa"}),
      -1);
  EXPECT_TRUE(cli.headless);
  EXPECT_EQ(cli.script, "-");
  EXPECT_EQ(cli.scene, "GamePlay");
  EXPECT_EQ(cli.dataDir, "/d");
  EXPECT_EQ(cli.fps, 30);
  EXPECT_TRUE(cli.seedGiven);
  EXPECT_EQ(cli.seed, 7u);
  EXPECT_EQ(cli.windowWidth, 800);
  EXPECT_EQ(cli.windowHeight, 600);
  EXPECT_EQ(cli.fpsCap, 144);
  EXPECT_EQ(cli.frames, 12);
  EXPECT_EQ(cli.antialias, "fxaa");

  CommandLine scripted;
  ASSERT_EQ(parse(scripted, {"--script", "run.txt"}), -1);
  EXPECT_TRUE(scripted.headless);  // a script needs no window
  CommandLine plain;
  ASSERT_EQ(parse(plain, {}), -1);
  EXPECT_FALSE(plain.headless);
  EXPECT_EQ(plain.fps, 60);
  EXPECT_EQ(plain.antialias, "auto");
}

TEST(CommandLine, HelpAndVersionExitZeroAndMistakesExitTwo) {
  // --window wants exactly WIDTHxHEIGHT: 800 lacks a height, 800x600x2 has a part too many, and
  // 10x10 is well formed but still refused.
  struct Case {
    std::vector<const char*> args;
    int status;
  } cases[] = {
      {{"--help"}, 0},
      {{"--version"}, 0},
      {{"--bogus"}, CommandLine::kUsageError},
      {{"--fps", "0"}, CommandLine::kUsageError},
      {{"--fps", "sixty"}, CommandLine::kUsageError},
      {{"--window", "800"}, CommandLine::kUsageError},
      {{"--window", "10x10"}, CommandLine::kUsageError},
      {{"--window", "800x600x2"}, CommandLine::kUsageError},
      {{"--frames", "-1"}, CommandLine::kUsageError},
      {{"--script"}, CommandLine::kUsageError},
      {{"--antialias", "ssaa"}, CommandLine::kUsageError},
  };
  for (const auto& c : cases) {
    // A new CommandLine for each row keeps options set by one row out of the next.
    CommandLine cli;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    // Help and error text is captured to keep it out of the test log. GoogleTest allows one
    // capture of a stream at a time, so both are ended before the next row begins.
    int status = parse(cli, c.args);
    ::testing::internal::GetCapturedStdout();
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, c.status) << c.args[0];
  }
}

}  // namespace
}  // namespace bl::test
