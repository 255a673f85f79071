// The replay file keeps every recorded number to the bit, refuses other
// versions with a clear message, and names the line of any fault.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "app/replay/ReplayFile.h"
#include "kit/TempFolder.h"

namespace bl {
namespace {

// Builds one replay that puts a hard value in nearly every field: a seed above the signed 32-bit
// range, text that needs escaping, floats with no short decimal form, negative zeros, and steps
// repeated many times or not at all. Two calls give equal replays, so a test may call it again for
// the expected value instead of keeping a copy.
Replay sample() {
  Replay r;
  r.seed = 4000000000u;
  r.scene = "Game Play";  // a space, escaped in the file
  r.store = {{"LevelIndex", 3}, {"TotalCoins", -7}};
  r.kitStore = {{"controlScheme", 2}};
  ReplayStep a;
  // Spaces and the percent sign both matter to the text form: an unfinished escape such as
  // "press%2" is refused, so a literal percent has to survive the trip too.
  a.events = {{ReplayEvent::Kind::Action, "press \"Play now\""}, {ReplayEvent::Kind::Click, "Canvas/Pause 50%"}};
  a.frame.seconds = 1.f / 60.f;
  a.frame.window = Vec2(1920.f, 1080.f);
  a.frame.pointer = Vec2(0.1f, -3.5e-8f);
  a.frame.pointerFlags = ReplayFrame::kHeld | ReplayFrame::kDown;
  a.frame.touches = {Touch{3, Vec2(10.25f, 700.f), Touch::Phase::Moved}, Touch{4, Vec2(1.f, 2.f), Touch::Phase::Ended}};
  a.frame.driving = DrivingInput{0.6f, 0.f, -1.f, 1.f};
  // Negative zero compares equal to zero, so losing its sign would slip past an ordinary float
  // comparison.
  a.frame.tilt = -0.0f;
  a.repeat = 3;
  ReplayStep b;
  b.frame.seconds = 0.0123456789f;
  b.repeat = 2'000'001;  // a long run of one frame, in a short file
  // A step with repeat 0 holds events that come after the last frame; it adds nothing to the frame
  // count.
  ReplayStep tail;
  tail.events = {{ReplayEvent::Kind::Action, "setkey Last 1"}};
  tail.repeat = 0;
  r.steps = {a, b, tail};
  r.hasOutcome = true;
  r.outcome.scene = "GamePlay";
  // Taken only after the steps are in place: 3 + 2000001 + 0 = 2000004. The reader refuses an
  // outcome whose count differs from its steps.
  r.outcome.frames = r.frameCount();
  r.outcome.store = {{"MaxPlayed", 1}};
  r.outcome.hasVehicle = true;
  // The next float above 1 differs from it in the last bit alone, so rounding anywhere on the way
  // would turn it into 1.
  r.outcome.position = Vec3(std::nextafter(1.f, 2.f), -0.f, 25.1229038f);
  r.outcome.rotation = Quat(0.999997556f, -0.00221725809f, 2.48842042e-07f, -2.1514019e-05f);
  return r;
}

TEST(ReplayFile, ComesBackToTheBit) {
  Replay written = sample();
  std::string text = ReplayFile::toText(written);
  // An r record counts the plays after the first: the frame line itself is one, and the other
  // 2000000 of the 2000001 are repeats.
  EXPECT_NE(text.find("r 2000000\n"), std::string::npos) << text;
  Replay read;
  std::string error;
  ASSERT_TRUE(ReplayFile::parse(text, read, error)) << error << "\n" << text;
  EXPECT_EQ(read.seed, written.seed);
  EXPECT_EQ(read.scene, written.scene);
  EXPECT_EQ(read.store, written.store);
  EXPECT_EQ(read.kitStore, written.kitStore);
  ASSERT_EQ(read.steps.size(), 3u);
  EXPECT_TRUE(read.steps[0].frame == written.steps[0].frame);
  EXPECT_EQ(read.steps[0].repeat, 3u);
  ASSERT_EQ(read.steps[0].events.size(), 2u);
  EXPECT_EQ(read.steps[0].events[0].text, "press \"Play now\"");
  EXPECT_EQ(read.steps[0].events[1].kind, ReplayEvent::Kind::Click);
  EXPECT_EQ(read.steps[0].events[1].text, "Canvas/Pause 50%");
  // Compared as bits because the frame equality above accepts either sign of zero.
  EXPECT_EQ(std::bit_cast<uint32_t>(read.steps[0].frame.tilt), std::bit_cast<uint32_t>(-0.0f));
  EXPECT_EQ(read.steps[1].repeat, 2'000'001u);
  EXPECT_EQ(read.steps[2].repeat, 0u);
  EXPECT_EQ(read.steps[2].events[0].text, "setkey Last 1");
  ASSERT_TRUE(read.hasOutcome);
  EXPECT_TRUE(read.outcome == written.outcome);
  EXPECT_EQ(std::bit_cast<uint32_t>(read.outcome.position.y), std::bit_cast<uint32_t>(-0.f));
  // Writing the read replay again must give the same text, which also covers written fields that
  // have no check of their own here.
  EXPECT_EQ(ReplayFile::toText(read), text);
}

TEST(ReplayFile, RefusesAnotherVersionByName) {
  std::string text = ReplayFile::toText(sample());
  // Replaces the first line up to its newline and leaves the rest valid, so the version alone
  // causes the refusal.
  text.replace(0, text.find('\n'), "bayline-replay 2");
  Replay read;
  std::string error;
  EXPECT_FALSE(ReplayFile::parse(text, read, error));
  EXPECT_EQ(error,
            "line 1: replay file version 2 is not supported: this build plays version 1 only; "
            "record it again with this build");
}

TEST(ReplayFile, NamesTheLineOfEachFault) {
  const std::string head = "bayline-replay 1\nseed 1\nscene S\nbegin\n";
  // Floats are written as the eight hex digits of their bits: 3c888889 is 1/60 s, 44a00000 and
  // 44340000 are a 1280 by 720 window. The faulty frames below change one field of this line.
  const std::string frame =
      "f 3c888889 44a00000 44340000 00000000 00000000 0 00000000 00000000 00000000 00000000 00000000 0\n";
  struct Case {
    std::string text;
    std::string error;
  } cases[] = {
      {"", "empty file: not a replay"},
      {"{\"objects\": []}\n", "line 1: not a replay file (no 'bayline-replay VERSION' line)"},
      {"bayline-replay x\n", "line 1: unreadable version 'x'"},
      {"bayline-replay 1\nscene S\nbegin\n", "line 3: the header needs a seed and a scene before 'begin'"},
      {"bayline-replay 1\nseed -1\n", "line 2: seed takes a whole number 0..4294967295"},
      {"bayline-replay 1\nseed 1\nkey A 1\nkey A 2\n", "line 4: key 'A' given twice"},
      {"bayline-replay 1\nseed 1\nkey A 99999999999\n",
       "line 3: a key record is 'key NAME VALUE' with a 32-bit whole number"},
      {head + frame, "line 5: the file ends before 'end': the recording was cut short"},
      {head + "r 3\n", "line 5: r repeats a frame directly before it"},
      {head + frame + "r 0\n", "line 6: r takes a count 1..100000000"},
      {head + "f 7fc00000 44a00000 44340000 00000000 00000000 0 00000000 00000000 00000000 00000000 00000000 0\n",
       "line 5: a frame lasts 0 to 10 seconds"},  // NaN
      {head + "f 3c888889 00000000 44340000 00000000 00000000 0 00000000 00000000 00000000 00000000 00000000 0\n",
       "line 5: a window is 1 to 65536 pixels each way"},
      {head + "f 3c888889 44a00000 44340000 00000000 00000000 0 40000000 00000000 00000000 00000000 00000000 0\n",
       "line 5: driving input is -1 to 1"},
      {head + "f 3c888889 44a00000 44340000 00000000 00000000 9 00000000 00000000 00000000 00000000 00000000 0\n",
       "line 5: pointer flags are 0..7"},
      {head + "f 3c888889 44a00000 44340000 00000000 00000000 0 00000000 00000000 00000000 00000000 00000000 11\n",
       "line 5: a frame holds 0 to 10 touches"},
      {head + "f 3c888889 44a00000 44340000 00000000 00000000 0 00000000 00000000 00000000 00000000 00000000 1 5 "
              "00000000 00000000 4\n",
       "line 5: a touch is 'ID X Y PHASE' with PHASE 0..3"},
      {head + "f 3c88889 44a00000 44340000 00000000 00000000 0 00000000 00000000 00000000 00000000 00000000 0\n",
       "line 5: a frame is 'f DT WX WY PX PY FLAGS THROTTLE BRAKE STEER HANDBRAKE TILT N' and N touches"},
      {head + "a press%2\n", "line 5: an action or click needs its text"},
      {head + frame + "end\noutcome S 2\npose none\ndone\n",
       "line 9: the outcome's frame count differs from the frames recorded"},
      {head + frame + "end\noutcome S 1\ndone\n", "line 8: the outcome has no pose"},
      {head + frame + "end\noutcome S 1\npose none\ndone\nmore\n", "line 10: text after 'done'"},
      {head + frame + "end\noutcome S 1\npose none\n", "line 8: the outcome ends before 'done'"},
  };
  for (const auto& c : cases) {
    // A fresh replay and error for each case, so nothing left by the previous one can satisfy the
    // check.
    Replay read;
    std::string error;
    EXPECT_FALSE(ReplayFile::parse(c.text, read, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
  // The same frame, whole, is read.
  Replay read;
  std::string error;
  // One frame and "r 4" make 5 frames. The outcome is optional: a file may stop at 'end', but one
  // that begins an outcome must carry it through to 'done'.
  EXPECT_TRUE(ReplayFile::parse(head + frame + "r 4\nend\n", read, error)) << error;
  EXPECT_EQ(read.frameCount(), 5u);
  EXPECT_FALSE(read.hasOutcome);
}

// Runs longer than one record holds are split; a file may hold only so many
// frames for its size, so a short damaged file cannot ask for weeks of play.
// The writer holds to the same bound: it never writes what the reader refuses.
TEST(ReplayFile, AskingForMoreFramesThanItsSizeAllowsIsRefused) {
  Replay r = sample();
  // The frame line covers one play and leaves 250000000 repeats. A record holds at most 100000000,
  // hence two full records and one of 50000000. With the 3 frames of the first step the total is
  // 250000004.
  r.steps[1].repeat = 250'000'001;
  // Kept in step with the new count, so the size bound is the only rule this replay breaks.
  r.outcome.frames = r.frameCount();
  const std::string text = ReplayFile::toText(r);
  EXPECT_NE(text.find("r 100000000\nr 100000000\nr 50000000\n"), std::string::npos) << text;
  Replay read;
  std::string error;
  EXPECT_FALSE(ReplayFile::parse(text, read, error));
  EXPECT_EQ(error, "the recording asks for 250000004 frames, more than a replay of its size may hold (" +
                       std::to_string(ReplayFile::frameAllowance(text.size())) + ")");
  test::TempFolder folder("replay-allowance");
  const std::string path = folder / "too-long.replay";
  EXPECT_FALSE(ReplayFile::save(path, r, error));
  // The refusal must come without leaving a file at the target path.
  EXPECT_FALSE(std::filesystem::exists(path));
  // At the bound itself, accepted (the count's digits change the size, so
  // it takes a few rounds to meet).
  for (int round = 0; round < 10; ++round) {
    // Signed, because the first correction is downward: the count starts far above the allowance.
    const auto allowed = static_cast<int64_t>(ReplayFile::frameAllowance(ReplayFile::toText(r).size()));
    // The other steps always add 3 frames, so shifting this repeat by the difference makes the
    // total equal the allowance just measured. The new digits may change the text size and with it
    // the allowance, so the next round measures again.
    r.steps[1].repeat =
        static_cast<uint64_t>(static_cast<int64_t>(r.steps[1].repeat) + allowed - static_cast<int64_t>(r.frameCount()));
    r.outcome.frames = r.frameCount();
  }
  // Stops the test if the rounds did not settle, since the two checks below mean something only
  // exactly at the bound.
  ASSERT_EQ(r.frameCount(), ReplayFile::frameAllowance(ReplayFile::toText(r).size()));
  EXPECT_TRUE(ReplayFile::parse(ReplayFile::toText(r), read, error)) << error;
  // A single frame beyond the bound is enough to be refused.
  r.steps[1].repeat += 1;
  r.outcome.frames = r.frameCount();
  EXPECT_FALSE(ReplayFile::parse(ReplayFile::toText(r), read, error));
}

TEST(ReplayFile, SavesWholeFilesOnly) {
  namespace fs = std::filesystem;
  test::TempFolder folder("replay-file");
  const fs::path dir = folder.path();
  std::string path = (dir / "run.replay").string();
  std::string error;
  ASSERT_TRUE(ReplayFile::save(path, sample(), error)) << error;
  // The temporary name beside the target must be gone once the save has succeeded.
  EXPECT_FALSE(fs::exists(path + ".tmp"));
  Replay read;
  ASSERT_TRUE(ReplayFile::load(path, read, error)) << error;
  // Comparing the texts compares the floats by their bits, signs of zero included.
  EXPECT_EQ(ReplayFile::toText(read), ReplayFile::toText(sample()));
  // A missing folder: the reason, and nothing left behind.
  EXPECT_FALSE(ReplayFile::save((dir / "no" / "run.replay").string(), sample(), error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
  EXPECT_FALSE(ReplayFile::load((dir / "absent.replay").string(), read, error));
  // The same string still held the "cannot write" message, so this also shows that a failed load
  // sets its own.
  EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
}

}  // namespace
}  // namespace bl
