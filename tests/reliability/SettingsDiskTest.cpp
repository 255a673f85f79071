// The settings file between the game and the disk, through the binary:
// the game never writes a file its next start would refuse, and a file it
// cannot open or read (no permission, a failing disk, no file handles or
// memory left) is not taken for a corrupt one: it stays where it is, play
// goes on with values in memory only, and the next good start has it all.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "kit/GameProcess.h"
#include "kit/TempFolder.h"

namespace bl::test {
namespace {

// A later start on `data`: each line answers as given, and the store has
// nothing to say.
void nextStartReads(const std::string& data, const std::string& errPath,
                    const std::vector<std::pair<std::string, std::string>>& answers) {
  GameProcess next(Launch({"--data-dir", data, "--scene", "MainMenu"}), errPath);
  for (const auto& [line, answer] : answers) EXPECT_EQ(next.ask(line), answer);
  EXPECT_EQ(next.ask("quit"), "quit");
  EXPECT_TRUE(exitedCleanly(next.wait()));
  EXPECT_EQ(countLines(readFile(errPath), "settings:"), 0) << readFile(errPath);
}

TEST(SettingsWrites, NoWriteMakesAFileTheNextStartRefuses) {
  TempFolder root("limits");
  const std::string data = root / "data";
  const std::string errPath = root / "stderr.txt";
  {
    Launch launch;
    launch.args = {"--data-dir", data, "--scene", "MainMenu"};
    GameProcess game(launch, errPath);
    ASSERT_EQ(game.ask("setkey Coins 5"), "setkey Coins 5") << readFile(errPath);
    ASSERT_EQ(game.ask("frames 1"), "frames 1");
    const std::string refused = "error: the store refused the key (not well-formed text, or longer than 256 bytes)";
    EXPECT_EQ(game.ask("setkey " + std::string(1100000, 'K') + " 1"), refused);
    EXPECT_EQ(game.ask("setkey " + std::string(257, 'K') + " 1"), refused);
    EXPECT_EQ(game.ask("setkey " + std::string(256, 'K') + " 1"), "setkey " + std::string(256, 'K') + " 1");
    ASSERT_EQ(game.ask("frames 1"), "frames 1");
    // 80,000 keys: more than the 1 MiB the next start would read.
    // Sent a thousand at a time, each batch's answers read before the next
    // (the pipes hold only so much).
    for (int batch = 0; batch < 80; ++batch) {
      std::string lines;
      for (int i = batch * 1000; i < (batch + 1) * 1000; ++i)
        lines += "setkey IsCar" + std::to_string(i) + "Purchased 1\n";
      lines.pop_back();
      ASSERT_TRUE(game.send(lines));
      for (int i = 0; i < 1000; ++i) ASSERT_EQ(game.answer().rfind("setkey IsCar", 0), 0u) << batch << " " << i;
    }
    EXPECT_EQ(game.ask("frames 1"), "frames 1");
    EXPECT_EQ(game.ask("key IsCar79999Purchased"), "key IsCar79999Purchased 1") << "kept in memory";
    EXPECT_EQ(game.ask("quit"), "quit");
    const int status = game.wait();
    EXPECT_TRUE(exitedCleanly(status)) << describeStatus(status);
  }
  const std::string err = readFile(errPath);
  EXPECT_EQ(countLines(err, "bytes, more than a settings file may hold (1048576); " + data +
                                "/settings.json keeps what was last saved; play goes on and settings are kept in "
                                "memory only"),
            1)
      << err.substr(0, 2000);
  // The last good file, written compact.
  const std::string saved = readFile(data + "/settings.json");
  EXPECT_NE(saved.find("\"Coins\":5,"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\"" + std::string(256, 'K') + "\":1"), std::string::npos);
  EXPECT_EQ(saved.find("IsCar"), std::string::npos);
  EXPECT_EQ(saved.find_first_of(" \n"), saved.size() - 1) << saved;

  nextStartReads(data, root / "next.txt",
                 {{"key Coins", "key Coins 5"}, {"key IsCar0Purchased", "key IsCar0Purchased absent"}});
  EXPECT_FALSE(fileExists(data + "/settings.json.corrupt-1"));
}

struct Unreadable {
  const char* name;
  const char* call;  // the call the shim fails, or "" for file modes
  int error;
};

void PrintTo(const Unreadable& u, std::ostream* os) { *os << u.name; }

const Unreadable kUnreadable[] = {
    {"PermissionDenied", "", EACCES},        {"OpenFailsWithEIO", "open", EIO},
    {"OpenFailsWithEMFILE", "open", EMFILE}, {"OpenFailsWithENFILE", "open", ENFILE},
    {"OpenFailsWithENOMEM", "open", ENOMEM}, {"ReadFailsWithEIO", "read", EIO},
};

class UnreadableSettingsFile : public ::testing::TestWithParam<Unreadable> {};

TEST_P(UnreadableSettingsFile, StaysWhereItIsAndPlayGoesOnInMemory) {
  const Unreadable& u = GetParam();
  std::string why;
  if (!*u.call && !canRunUnprivileged(why)) GTEST_SKIP() << "root ignores file modes and " << why;
  TempFolder root("unreadable");
  const std::string data = root / "data";
  const std::string file = data + "/settings.json";
  const std::string stored = "{\"TotalCoins\":480,\"MaxPlayed\":6}\n";
  ::mkdir(data.c_str(), 0755);
  writeFile(file, stored);
  Launch launch;
  launch.args = {"--data-dir", data, "--scene", "Splash"};
  if (*u.call) {
    std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
    // The shim comes before the sanitizer's runtime in the load order.
    launch.env = {"LD_PRELOAD=" BAYLINE_FAILING_FILES, "BAYLINE_FAIL_PATH=" + file,
                  std::string("BAYLINE_FAIL_CALL=") + u.call, "BAYLINE_FAIL_ERRNO=" + std::to_string(u.error),
                  "ASAN_OPTIONS=" + asan + (asan.empty() ? "" : ":") + "verify_asan_link_order=0"};
  } else {
    // The folder is the player's; the file in it is not readable by them.
    ::chmod(file.c_str(), 0);
    if (::geteuid() == 0) {
      ASSERT_EQ(::chown(data.c_str(), kUnprivilegedId, kUnprivilegedId), 0);
      launch.asUnprivileged = true;
    }
  }
  {
    GameProcess game(launch, root / "stderr.txt");
    EXPECT_EQ(game.ask("key TotalCoins"), "key TotalCoins absent") << readFile(root / "stderr.txt");
    for (const char* line : {"seconds 8", "setkey TotalCoins 75", "frames 1", "quit"})
      EXPECT_NE(game.ask(line).rfind("error", 0), 0u) << line;
    const int status = game.wait();
    EXPECT_TRUE(exitedCleanly(status)) << describeStatus(status);
  }
  const std::string err = readFile(root / "stderr.txt");
  EXPECT_EQ(countLines(err, file + " cannot be read (" + std::strerror(u.error) +
                                "); it is left as it is, play goes on and settings are kept in memory only"),
            1)
      << err;
  EXPECT_EQ(countLines(err, "settings:"), 1) << err;
  ::chmod(file.c_str(), 0644);
  EXPECT_EQ(readFile(file), stored);
  EXPECT_FALSE(fileExists(file + ".corrupt-1"));

  // The next start where the file can be read has every value.
  nextStartReads(data, root / "next.txt",
                 {{"key TotalCoins", "key TotalCoins 480"}, {"key MaxPlayed", "key MaxPlayed 6"}});
}

INSTANTIATE_TEST_SUITE_P(Table, UnreadableSettingsFile, ::testing::ValuesIn(kUnreadable),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bl::test
