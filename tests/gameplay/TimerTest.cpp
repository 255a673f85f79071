// The countdown: its label, its standstill at time scale 0, and the single
// time-over report to the level play manager of its own scene.
#include <gtest/gtest.h>

#include "ParkingSceneFixture.h"

namespace bl::test {
namespace {

TEST(TimerLabel, MinutesAndSecondsTruncatedAndPadded) {
  struct Case {
    float seconds;
    const char* label;
  } cases[] = {{125.7f, "02:05"},   {59.9f, "00:59"}, {599.98f, "09:59"}, {6000.f, "100:00"},
               {6059.5f, "100:59"}, {0.01f, "00:00"}, {60.f, "01:00"},    {89.98f, "01:29"}};
  for (const Case& c : cases) EXPECT_EQ(Timer::format(c.seconds), c.label) << c.seconds;
}

class Countdown : public ::testing::Test {
 protected:
  // A gameplay scene with `limit` seconds on the countdown, play started.
  void play(float limit) {
    world.store().setInt("LevelIndex", 0);
    world.play("GamePlay");
    world.timer().totalTimeSec = limit;
    GameManager::Instance->OnButtonClick("OkObj");
  }
  int timeOvers() const {
    int n = 0;
    for (auto& line : world.engine->system().lines()) n += line == "timeover";
    return n;
  }
  ParkingWorld world;
};

TEST_F(Countdown, CountsDownInGameTime) {
  play(90.f);
  world.frames(1, 0.02f);
  EXPECT_EQ(world.text("Canvas/TimeText").text(), "01:29");
  world.timer().totalTimeSec = 0.01f + 0.02f;
  world.frames(1, 0.02f);
  EXPECT_EQ(world.text("Canvas/TimeText").text(), "00:00");
  EXPECT_FALSE(world.timer().TimeOver);
}

TEST_F(Countdown, TimeOverShowsAndReportsOnce) {
  play(1.f);
  world.frames(1, 0.5f);
  EXPECT_FALSE(world.timer().TimeOver);
  world.frames(1, 0.6f);  // runs out inside this frame
  EXPECT_TRUE(world.timer().TimeOver);
  EXPECT_EQ(world.text("Canvas/TimeText").text(), "Time Over");
  EXPECT_EQ(GameManager::Instance->outcome(), LevelPlayManager::Outcome::Failed);
  world.frames(120, 0.5f);
  EXPECT_EQ(world.text("Canvas/TimeText").text(), "Time Over");
  EXPECT_EQ(timeOvers(), 1);
}

TEST_F(Countdown, StartingAtZeroIsOverInTheFirstFrame) {
  world.scenes.add("NoTime", [](Scene& s) {
    buildParkingScene(s, false);
    s.find("Levels/Level0")->getComponent<LevelTimeLimit>()->seconds = 0.f;
  });
  auto order = world.engine->buildOrder();
  order.push_back("NoTime");
  world.engine->setBuildOrder(order);
  world.play("NoTime");  // loads and runs the first frame
  EXPECT_TRUE(world.timer().TimeOver);
  EXPECT_EQ(world.text("Canvas/TimeText").text(), "Time Over");
  EXPECT_EQ(timeOvers(), 1);
}

TEST_F(Countdown, StandsStillAtTimeScaleZero) {
  play(30.f);
  world.frames(1, 0.5f);
  const std::string label = world.text("Canvas/TimeText").text();
  world.engine->time().setTimeScale(0.f);
  world.frames(50, 10.f);
  EXPECT_EQ(world.text("Canvas/TimeText").text(), label);
  EXPECT_FALSE(world.timer().TimeOver);
  EXPECT_EQ(timeOvers(), 0);
}

TEST_F(Countdown, LabelIsWrittenOnlyWhenTheShownSecondChanges) {
  play(10.f);
  world.frames(1, 0.1f);
  Text& label = world.text("Canvas/TimeText");
  EXPECT_EQ(label.text(), "00:09");
  // A mark on the label stays while the countdown is inside the same second.
  label.setText("mark");
  world.frames(5, 0.1f);  // 9.9 - 0.5 = 9.4 s left
  EXPECT_EQ(label.text(), "mark");
  world.frames(5, 0.1f);  // 8.9 s left
  EXPECT_EQ(label.text(), "00:08");
  // Time over, then time given back in the very second that was last shown:
  // the label shows the time again at once.
  world.timer().totalTimeSec = 0.05f;
  world.frames(1, 0.1f);
  ASSERT_EQ(label.text(), "Time Over");
  world.timer().giveTime(0.5f);
  EXPECT_EQ(label.text(), "00:00");
  world.frames(1, 0.1f);
  EXPECT_EQ(label.text(), "00:00");
  EXPECT_FALSE(world.timer().TimeOver);
}

TEST_F(Countdown, RegistersTheLastTimerStarted) {
  play(30.f);
  EXPECT_EQ(Timer::Instance.get(), &world.timer());
  world.play("MainMenu");
  EXPECT_FALSE(Timer::Instance);
}

}  // namespace
}  // namespace bl::test
