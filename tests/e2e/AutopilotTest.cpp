// The autopilot plays every level of every mode and every truck mission
// through the player's inputs and wins each within its time limit: this is
// how we know every level can be won. A failure names the level.
#include <gtest/gtest.h>

#include <ostream>

#include "E2eKit.h"
#include "app/bot/Autoplay.h"

namespace bl::e2e {
namespace {

struct ModeCase {
  const char* mode;
  int levels;          // at least this many
  bool countdown;      // the mode counts its time down
  bool paysTwiceTime;  // coins are twice the seconds left
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << "mode " << c.mode; }

class AutopilotWinsEveryLevel : public ::testing::TestWithParam<ModeCase> {};

TEST_P(AutopilotWinsEveryLevel, OfTheMode) {
  const ModeCase& c = GetParam();
  test::TempFolder data(std::string("bot-") + c.mode);
  Game game(data.path());
  Autoplay bot(game.runner());
  const int count = bot.levelCount(c.mode);
  ASSERT_GE(count, c.levels) << "mode " << c.mode;
  for (int level = 0; level < count; ++level) {
    std::string why;
    Autoplay::Result r = bot.play(c.mode, level, why);
    EXPECT_TRUE(r.won) << "mode " << c.mode << " level " << level << " was not won within its time limit: " << why
                       << " [" << Autoplay::line(r) << "]";
    if (!r.won) continue;
    EXPECT_EQ(r.secondsLeft >= 0.f, c.countdown) << Autoplay::line(r);
    if (c.paysTwiceTime) {
      EXPECT_NEAR(r.coins, 2.f * r.secondsLeft, 1.5f) << Autoplay::line(r);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, AutopilotWinsEveryLevel,
                         ::testing::Values(ModeCase{"1", 20, true, true}, ModeCase{"2", 20, true, true},
                                           ModeCase{"3", 20, false, false}, ModeCase{"truck", 5, true, false}),
                         [](const auto& info) { return std::string("Mode_") + info.param.mode; });

TEST(Autoplay, ReportLines) {
  struct Case {
    Autoplay::Result r;
    const char* line;
  } cases[] = {
      {{"1", 0, true, "won", 41.24f, 82, 1, 18.f},
       "autoplay: mode 1 level 0 won seconds_left 41.2 coins 82 unlocked 1"},
      {{"3", 7, true, "won", -1.f, 275, 8, 40.f}, "autoplay: mode 3 level 7 won seconds_left - coins 275 unlocked 8"},
      {{"2", 19, false, "timeout", 0.f, 0, 19, 75.f},
       "autoplay: mode 2 level 19 timeout seconds_left 0.0 coins 0 unlocked 19"},
      {{"truck", 2, false, "failed", -1.f, 0, -1, 9.f},
       "autoplay: mode truck level 2 failed seconds_left - coins 0 unlocked -"},
  };
  for (const auto& c : cases) EXPECT_EQ(Autoplay::line(c.r), c.line);
}

TEST(Autoplay, UnknownModeOrLevelIsAFailureWithItsReason) {
  test::TempFolder data("bot-unknown");
  Game game(data.path());
  Autoplay bot(game.runner());
  std::string why;
  EXPECT_FALSE(bot.play("4", 0, why).won);
  EXPECT_EQ(why, "no game mode '4'");
  why.clear();
  Autoplay::Result r = bot.play("1", 20, why);
  EXPECT_FALSE(r.won);
  EXPECT_EQ(why, "no level 20");
  EXPECT_FALSE(Autoplay::knownMode("4"));
  EXPECT_TRUE(Autoplay::knownMode("truck"));
  // Asked to drive a mode whose scene is not running.
  why.clear();
  EXPECT_FALSE(bot.finish("2", why).won);
  EXPECT_EQ(why, "the scene of mode '2' is not running");
}

}  // namespace
}  // namespace bl::e2e
