// bayline.log stays small and plain: it is rotated at 1 MiB (one previous
// file kept as bayline.log.1, nothing older), and whatever a line quotes
// from outside (a scene name from a script, a key from a settings file) is
// written with its control characters and broken UTF-8 escaped, so the log
// can be read in a terminal without the terminal being driven by it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "kit/GameProcess.h"
#include "kit/TempFolder.h"
#include "platform/Utf8.h"

namespace bl::test {
namespace {

constexpr size_t kLimit = 1 << 20;

TEST(LogFile, IsRotatedAtOneMebibyteKeepingOnePreviousFile) {
  TempFolder root("log");
  const std::string data = root / "data";
  ::mkdir(data.c_str(), 0755);
  const std::string log = data + "/bayline.log";
  // Nearly full from earlier sessions, with an older rotation beside it.
  const std::string earlier = std::string(kLimit - 20, 'e') + "\n";
  writeFile(log, earlier);
  writeFile(log + ".1", "the oldest lines\n");
  Launch launch;
  launch.args = {"--data-dir", data, "--scene", "MainMenu"};
  GameProcess game(launch, root / "stderr.txt");
  // 12,000 refused loads, two log lines each, about 1.3 MB in all, sent a
  // hundred at a time.
  for (int batch = 0; batch < 120; ++batch) {
    std::string lines;
    for (int i = 0; i < 100; ++i) lines += "load NoSuchScene" + std::to_string(batch * 100 + i) + "\n";
    lines.pop_back();
    ASSERT_TRUE(game.send(lines));
    for (int i = 0; i < 100; ++i) ASSERT_EQ(game.answer().rfind("error: ", 0), 0u);
  }
  EXPECT_EQ(game.ask("quit"), "quit");
  EXPECT_TRUE(exitedCleanly(game.wait()));
  EXPECT_EQ(listFolder(data), (std::vector<std::string>{"bayline.lock", "bayline.log", "bayline.log.1"}));
  const std::string now = readFile(log), before = readFile(log + ".1");
  EXPECT_LE(now.size(), kLimit);
  EXPECT_LE(before.size(), kLimit);
  EXPECT_GT(before.size(), kLimit / 2) << "rotated long before the limit";
  EXPECT_EQ(before.find("the oldest lines"), std::string::npos) << "only one previous file is kept";
  // The earlier file was rotated at the first line past it, and dropped
  // when the next one filled in turn; every line of this session is there.
  EXPECT_EQ(before.find("eeeeeeee"), std::string::npos);
  EXPECT_EQ(now.find("eeeeeeee"), std::string::npos);
  EXPECT_EQ(before.rfind("error: no scene named NoSuchScene0 ", 0), 0u) << before.substr(0, 300);
  EXPECT_NE(now.find("NoSuchScene11999 "), std::string::npos) << now.substr(0, 300);
  EXPECT_EQ(now.back(), '\n');
  EXPECT_EQ(before.back(), '\n');
}

TEST(LogFile, QuotesFromOutsideAreEscaped) {
  TempFolder root("escape");
  const std::string data = root / "data";
  Launch launch;
  launch.args = {"--data-dir", data, "--scene", "MainMenu"};
  GameProcess game(launch, root / "stderr.txt");
  const std::string hostile[] = {"load \"\x1b[2J\x1b]0;owned\x07\"", "load \"line\rbreak\"", "load \"caf\xc3\"",
                                 "load \"nul\x01\x7f\xff\xfe\""};
  for (const auto& line : hostile) EXPECT_EQ(game.ask(line).rfind("error: ", 0), 0u) << line;
  EXPECT_EQ(game.ask("quit"), "quit");
  EXPECT_TRUE(exitedCleanly(game.wait()));
  for (const std::string& path : {data + "/bayline.log", root / "stderr.txt"}) {
    const std::string text = readFile(path);
    EXPECT_NE(text.find("\\x1b[2J\\x1b]0;owned\\x07"), std::string::npos) << path << ":\n" << text;
    EXPECT_NE(text.find("line\\x0dbreak"), std::string::npos) << path;
    EXPECT_NE(text.find("caf\\xc3"), std::string::npos) << path;
    EXPECT_TRUE(Utf8::isWellFormed(text)) << path;
    for (unsigned char ch : text) EXPECT_TRUE(ch == '\n' || (ch >= 0x20 && ch != 0x7f)) << path << ": byte " << int(ch);
  }
}

}  // namespace
}  // namespace bl::test
