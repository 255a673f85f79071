// The files --replay and --script are handed, and the one --record writes:
// anything but a regular file is refused at once with a clear line (never
// waited on), a small damaged replay cannot ask for days of frames, and a
// recording is written atomically (a temp file of its own, flushed, renamed
// over the old one), so a failed or cut-off write leaves the previous
// recording whole.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "kit/GameProcess.h"
#include "kit/TempFolder.h"

namespace bl::test {
namespace {

const char* const kHeader = "bayline-replay 1\nseed 1\nscene MainMenu\n";
const char* const kFrame =
    "f 3c888889 44a00000 44340000 00000000 00000000 0 00000000 00000000 00000000 00000000 00000000 0\n";

struct Handed {
  const char* name;
  const char* option;  // --replay or --script
  std::function<void(const std::string& path)> make;
  int status;
  std::string line;  // on stderr
};

void PrintTo(const Handed& h, std::ostream* os) { *os << h.name; }

const std::vector<Handed>& handed() {
  static const std::vector<Handed> table = {
      {"ReplayFolder", "--replay", [](const std::string& p) { ::mkdir(p.c_str(), 0755); }, 1,
       " is not a replay file (a folder, a pipe or a device)"},
      {"ReplayPipe", "--replay", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); }, 1,
       " is not a replay file (a folder, a pipe or a device)"},
      {"ReplayAskingForDays", "--replay",
       [](const std::string& p) {
         // No outcome to stop at, and 300 million frames asked by 200 bytes.
         std::string text = std::string(kHeader) + "key Coins 5\nbegin\n" + kFrame;
         for (int i = 0; i < 3; ++i) text += "r 100000000\n";
         text += "end\n";
         writeFile(p, text);
       },
       1, ": the recording asks for 300000001 frames, more than a replay of its size may hold"},
      {"ScriptFolder", "--script", [](const std::string& p) { ::mkdir(p.c_str(), 0755); }, 2,
       " is not a regular file (a folder, a pipe or a device); --script - reads standard input"},
      {"ScriptPipe", "--script", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); }, 2,
       " is not a regular file (a folder, a pipe or a device); --script - reads standard input"},
  };
  return table;
}

class HandedFile : public ::testing::TestWithParam<Handed> {};

TEST_P(HandedFile, IsRefusedAtOnceWithOneLine) {
  const Handed& h = GetParam();
  TempFolder root("handed");
  const std::string path = root / "given";
  h.make(path);
  Launch launch;
  launch.scripted = false;
  launch.args = {"--headless", h.option, path, "--data-dir", root / "data"};
  GameProcess game(launch, root / "stderr.txt");
  game.closeScript();
  const int status = game.wait();
  const std::string err = readFile(root / "stderr.txt");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == h.status) << describeStatus(status) << "\n" << err;
  EXPECT_EQ(countLines(err, std::string(h.option) + ": " + path + h.line), 1) << err;
}

INSTANTIATE_TEST_SUITE_P(Table, HandedFile, ::testing::ValuesIn(handed()),
                         [](const auto& info) { return std::string(info.param.name); });

// Records a few headless frames to `file`; the exit status and stderr.
int record(const std::string& file, const TempFolder& root, long fileSizeLimit, std::string& err) {
  Launch launch;
  launch.scripted = false;
  launch.args = {"--headless", "--scene", "MainMenu", "--frames", "5", "--record", file, "--data-dir", root / "data"};
  launch.fileSizeLimit = fileSizeLimit;
  GameProcess game(launch, root / "stderr.txt");
  game.closeScript();
  const int status = game.wait();
  err = readFile(root / "stderr.txt");
  return status;
}

TEST(Recording, IsWrittenWholeUnderItsOwnTempNameOrNotAtAll) {
  TempFolder root("record");
  const std::string file = root / "run.replay";
  // Someone's file with the name a fixed temp name would take.
  writeFile(file + ".tmp", "not the game's");
  std::string err;
  int status = record(file, root, 0, err);
  ASSERT_TRUE(exitedCleanly(status)) << describeStatus(status) << err;
  EXPECT_EQ(countLines(err, "recorded 5 frames to " + file), 1) << err;
  const std::string first = readFile(file);
  EXPECT_EQ(first.rfind("bayline-replay 1\n", 0), 0u);
  EXPECT_EQ(readFile(file + ".tmp"), "not the game's");
  EXPECT_EQ(listFolder(root.path()), (std::vector<std::string>{"data", "run.replay", "run.replay.tmp", "stderr.txt"}));

  // A write that fails half way (the file-size limit stands in for a full
  // disk) leaves the previous recording as it was, and no temp file.
  status = record(file, root, 64, err);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << describeStatus(status) << err;
  EXPECT_EQ(countLines(err, "--record: cannot write " + file + ": File too large"), 1) << err;
  EXPECT_EQ(readFile(file), first);
  EXPECT_EQ(listFolder(root.path()), (std::vector<std::string>{"data", "run.replay", "run.replay.tmp", "stderr.txt"}));
}

}  // namespace
}  // namespace bl::test
