// How a level ends: the first outcome of a play stands and later reports are
// logged and change nothing; a revive reopens only a failed level; level
// objects reach the manager serving in their own scene, never one of
// another scene or one that is gone.
#include <gtest/gtest.h>

#include "kit/CodeGame.h"
#include "kit/OutcomeProbe.h"

namespace bl::test {
namespace {

// A scene with a manager (the probe) and a level object beside it.
struct Level : CodeGame {
  Level() {
    add("Level", [](Scene& s) {
      s.addRoot("Manager").addComponent<OutcomeProbe>();
      s.addRoot("Bay");
    });
    addEmpty("Menu");
    open("Level");
  }
  OutcomeProbe& probe() { return *find("Manager").getComponent<OutcomeProbe>(); }
  LevelOutcome* reached() { return LevelOutcome::of(find("Bay")); }
};

TEST(LevelOutcome, TheFirstReportStands) {
  struct Case {
    const char* reports;  // c: complete, f: fail
    LevelOutcome::Outcome outcome;
    int completions, failures, ignored;
  } cases[] = {
      {"c", LevelOutcome::Outcome::Completed, 1, 0, 0},  {"f", LevelOutcome::Outcome::Failed, 0, 1, 0},
      {"cf", LevelOutcome::Outcome::Completed, 1, 0, 1}, {"fc", LevelOutcome::Outcome::Failed, 0, 1, 1},
      {"ffc", LevelOutcome::Outcome::Failed, 0, 1, 2},
  };
  for (const Case& c : cases) {
    Level level;
    for (const char* r = c.reports; *r; ++r) *r == 'c' ? level.reached()->complete() : level.reached()->fail();
    OutcomeProbe& probe = level.probe();
    EXPECT_EQ(probe.outcome(), c.outcome) << c.reports;
    EXPECT_EQ(probe.completions, c.completions) << c.reports;
    EXPECT_EQ(probe.failures, c.failures) << c.reports;
    int ignored = 0;
    for (const auto& line : level.engine->system().lines())
      ignored += line.find(" ignored, the level is already ") != std::string::npos;
    EXPECT_EQ(ignored, c.ignored) << c.reports;
  }
}

TEST(LevelOutcome, AReviveReopensOnlyAFailedLevel) {
  Level failed;
  failed.probe().fail();
  EXPECT_TRUE(failed.probe().revive());
  EXPECT_FALSE(failed.probe().over());
  failed.probe().fail();  // it can end again
  EXPECT_EQ(failed.probe().failures, 2);

  Level won;
  won.probe().complete();
  EXPECT_FALSE(won.probe().revive());
  EXPECT_TRUE(won.probe().completed());
  EXPECT_TRUE(won.logged("OutcomeProbe: revive ignored, the level has not failed"));
}

TEST(LevelOutcome, ReportsReachTheManagerOfTheirOwnSceneOnly) {
  Level first, second;
  EXPECT_EQ(first.reached(), &first.probe());
  EXPECT_EQ(second.reached(), &second.probe());
  first.reached()->complete();
  EXPECT_TRUE(first.probe().completed());
  EXPECT_FALSE(second.probe().over());
  // A scene without a manager (a menu) has no outcome, and once the level's
  // scene is gone nothing reaches its manager.
  second.open("Menu");
  EXPECT_EQ(LevelOutcome::of(second.engine->activeScene()), nullptr);
  EXPECT_EQ(LevelOutcome::of(nullptr), nullptr);
}

}  // namespace
}  // namespace bl::test
