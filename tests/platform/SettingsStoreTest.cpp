// The settings store keeps 32-bit integers under string keys in one JSON
// file, written atomically; bad files and folders never stop the game.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "kit/TempFolder.h"
#include "platform/Behaviour.h"
#include "platform/Engine.h"
#include "platform/SettingsStore.h"

namespace bl {
namespace {

namespace fs = std::filesystem;

using test::readFile;
using test::writeFile;

// Gives each test its own temporary folder and collects what the stores log. A test that needs
// another location changes path before it calls open().
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = folder.path();
    path = (dir / "settings.json").string();
  }
  // Every call builds a new store that reads the file again, which stands for a new start of the
  // game. The logger holds this, so a store must not outlive the fixture.
  SettingsStore open() {
    return SettingsStore(path, [this](const std::string& line) { log.push_back(line); });
  }
  bool logged(const std::string& text) const {
    for (auto& l : log)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  test::TempFolder folder{"settings"};
  fs::path dir;
  std::string path;
  std::vector<std::string> log;
};

TEST_F(SettingsTest, FirstRunStartsEmptyAndWritesNothingUntilAWrite) {
  SettingsStore s = open();
  EXPECT_TRUE(s.values().empty());
  EXPECT_TRUE(log.empty());
  s.flush();
  // With nothing changed, flush() does not even create an empty file.
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(SettingsTest, AbsentKeyReadsTheDefaultAndIsNotCreated) {
  SettingsStore s = open();
  EXPECT_EQ(s.getInt("IsSoundOn", 1), 1);
  EXPECT_FALSE(s.hasKey("IsSoundOn"));
  EXPECT_FALSE(s.dirty());
}

TEST_F(SettingsTest, RoundTripThroughTheFile) {
  {
    // The inner scope ends the first store before the second one opens, so the values below can
    // only come from the file.
    SettingsStore s = open();
    s.setInt("TotalCoins", 1250);
    s.setInt("MaxPlayed", -3);
    s.setInt("Big", 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, and the minus sign applies
    // only after the literal is read.
    s.setInt("Small", -2147483647 - 1);
    EXPECT_EQ(s.getInt("TotalCoins", 0), 1250);  // visible at once
    s.flush();
    EXPECT_FALSE(s.dirty());
  }
  SettingsStore again = open();
  EXPECT_EQ(again.getInt("TotalCoins", 0), 1250);
  EXPECT_EQ(again.getInt("MaxPlayed", 0), -3);
  EXPECT_EQ(again.getInt("Big", 0), 2147483647);
  EXPECT_EQ(again.getInt("Small", 0), -2147483647 - 1);
  EXPECT_EQ(again.values().size(), 4u);
  EXPECT_TRUE(log.empty());
}

TEST_F(SettingsTest, KeysThatAreNotWellFormedTextAreRefusedAndPersistsGoOn) {
  // Four of these are not valid UTF-8 and one holds a line break. The explicit lengths count
  // bytes: "Total" and one more make 6.
  const std::string bad[] = {std::string("Total\xff", 6), std::string("\xc3", 1), std::string("a\nb"),
                             std::string("\xed\xa0\x80"), std::string("\xc0\xaf")};
  {
    SettingsStore s = open();
    for (const std::string& key : bad) {
      s.setInt(key, 7);
      EXPECT_FALSE(s.hasKey(key));
    }
    s.setInt("Caf\xc3\xa9", 5);  // well-formed UTF-8 is kept
    s.setInt("TotalCoins", 60);
    s.flush();
    EXPECT_TRUE(logged("settings key refused"));
  }
  SettingsStore again = open();
  EXPECT_EQ(again.getInt("TotalCoins", 0), 60);
  EXPECT_EQ(again.getInt("Caf\xc3\xa9", 0), 5);
  // Only the two accepted keys reached the file; a refused key does not spoil the write of the
  // others.
  EXPECT_EQ(again.values().size(), 2u);
}

TEST_F(SettingsTest, FolderIsCreatedOnTheFirstPersist) {
  // Neither "deep" nor "er" exists yet, so persisting has to create more than one level.
  path = (dir / "deep" / "er" / "settings.json").string();
  SettingsStore s = open();
  s.setInt("A", 1);
  s.persistIfDirty();
  EXPECT_EQ(open().getInt("A", 0), 1);
}

struct CorruptCase {
  const char* name;
  const char* content;
};

class Corrupt : public SettingsTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(Corrupt, FileIsMovedAsideUntouchedAndPlayStartsFresh) {
  writeFile(path, GetParam().content);
  // Opening alone moves the bad file; no write is needed to trigger it.
  SettingsStore s = open();
  EXPECT_TRUE(s.values().empty());
  const std::string aside = path + ".corrupt-1";
  ASSERT_TRUE(fs::exists(aside));
  EXPECT_EQ(readFile(aside), GetParam().content);
  // The name is free again after the move, so the next flush cannot overwrite the player's old
  // content.
  EXPECT_FALSE(fs::exists(path));
  EXPECT_TRUE(logged("moved it to " + aside)) << (log.empty() ? "" : log[0]);
  // A later write makes a new file and leaves the old one alone.
  s.setInt("A", 5);
  s.flush();
  EXPECT_EQ(open().getInt("A", 0), 5);
  EXPECT_EQ(readFile(aside), GetParam().content);
}

INSTANTIATE_TEST_SUITE_P(Table, Corrupt,
                         ::testing::Values(CorruptCase{"Garbage", "not json at all"}, CorruptCase{"Empty", ""},
                                           CorruptCase{"Truncated", "{\"TotalCoins\": 12"},
                                           CorruptCase{"NotAnObject", "[1, 2, 3]"},
                                           CorruptCase{"BinaryNoise", "\x7f\x45\x4c\x46\x01\x00"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, SecondCorruptFileGetsTheNextFreeName) {
  writeFile(path + ".corrupt-1", "older");
  writeFile(path, "{{{");
  // The store itself is not needed; the file is moved while it is being opened.
  open();
  EXPECT_EQ(readFile(path + ".corrupt-1"), "older");
  // Name 1 is taken, so the number goes up to 2 and the older copy is kept.
  EXPECT_EQ(readFile(path + ".corrupt-2"), "{{{");
}

TEST_F(SettingsTest, BadValuesAreReportedAndSkipped) {
  writeFile(path,
            R"({"Good": 7, "Max": 2147483647, "Min": -2147483648, "Whole": 3.0,
                "Half": 1.5, "Text": "12", "Flag": true, "Huge": 3000000000,
                "Tiny": -2147483649, "Nested": {"a": 1}, "Nothing": null})");
  // One bad entry does not cost the others. 3.0 counts as a whole number and is kept, 1.5 is not,
  // and a number just one below the 32-bit minimum is dropped instead of being clamped or wrapped.
  SettingsStore s = open();
  EXPECT_EQ(s.getInt("Good", 0), 7);
  EXPECT_EQ(s.getInt("Max", 0), 2147483647);
  EXPECT_EQ(s.getInt("Min", 0), -2147483647 - 1);
  EXPECT_EQ(s.getInt("Whole", 0), 3);
  for (const char* bad : {"Half", "Text", "Flag", "Huge", "Tiny", "Nested", "Nothing"}) {
    EXPECT_FALSE(s.hasKey(bad)) << bad;
    EXPECT_TRUE(logged(std::string("key \"") + bad + "\"")) << bad;
  }
  // The file itself was fine: it stays where it is.
  EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
}

TEST_F(SettingsTest, UnwritableFolderIsReportedOnceAndValuesStayInMemory) {
  // A plain file where the folder should be: no one, root included, can
  // create the settings under it.
  writeFile(dir / "blocked", "");
  path = (dir / "blocked" / "settings.json").string();
  SettingsStore s = open();
  for (int i = 0; i < 5; ++i) {
    s.setInt("TotalCoins", i);
    s.flush();
  }
  EXPECT_EQ(s.getInt("TotalCoins", -1), 4);
  // Five flushes failed but only one line was logged, so a lasting fault does not flood the log.
  EXPECT_EQ(log.size(), 1u);
  EXPECT_TRUE(logged("play goes on"));
}

TEST_F(SettingsTest, KeptInMemorySavesWhatWasPendingThenLeavesTheFileAlone) {
  SettingsStore s = open();
  s.setInt("TotalCoins", 100);
  s.flush();
  s.setInt("MaxPlayed", 2);  // pending when play goes off the disk
  // The switch first writes what is pending, so MaxPlayed reaches the disk; changes made after it
  // stay in memory.
  s.keepInMemory("the autopilot is playing");
  // The raw text is kept for a later comparison, which would show any rewrite of the file.
  const std::string saved = readFile(path);
  EXPECT_NE(saved.find("\"MaxPlayed\":2"), std::string::npos) << saved;
  for (int coins : {5000, 9000}) {
    s.setInt("TotalCoins", coins);
    s.flush();
    s.persistIfDirty();
  }
  s.keepInMemory("again");
  EXPECT_TRUE(s.inMemoryOnly());
  EXPECT_EQ(s.getInt("TotalCoins", 0), 9000);
  EXPECT_EQ(readFile(path), saved);
  ASSERT_EQ(log.size(), 1u);  // said once
  EXPECT_TRUE(logged("the autopilot is playing")) << log[0];
  // A new start sees the 100 saved before the switch, not the 9000 held in memory.
  EXPECT_EQ(open().getInt("TotalCoins", 0), 100);
}

TEST_F(SettingsTest, DirtyWritesArePersistedAtTheEndOfTheFrame) {
  SettingsStore store = open();
  Engine engine(Engine::Services{&store, nullptr, nullptr, nullptr});
  store.setInt("LevelIndex", 4);
  // setInt alone does not touch the disk; the file appears through the frame that follows.
  EXPECT_FALSE(fs::exists(path));
  engine.runFrame(0.01f);
  EXPECT_EQ(open().getInt("LevelIndex", 0), 4);
}

TEST_F(SettingsTest, EngineShutdownPersistsPendingWrites) {
  // The store is declared outside the block because the engine uses it while shutting down. It is
  // also still alive at the check below, so the write must come from the engine's end and not from
  // the store's.
  SettingsStore store = open();
  {
    Engine engine(Engine::Services{&store, nullptr, nullptr, nullptr});
    store.setInt("CarIndex", 2);
  }
  EXPECT_EQ(open().getInt("CarIndex", 0), 2);
}

// XDG rules: a relative XDG_DATA_HOME is ignored; without an absolute HOME
// the home comes from the password database, never the current folder.
TEST_F(SettingsTest, DefaultFolderFollowsTheEnvironment) {
  const passwd* user = ::getpwuid(::getuid());
  ASSERT_TRUE(user && user->pw_dir);
  // Copied into a string at once, because getpwuid returns storage that a later call may
  // overwrite.
  const std::string fromDatabase = std::string(user->pw_dir) + "/.local/share/bayline";
  // A null pointer means the variable is unset, an empty string that it is set to nothing; both
  // must lead to the fallback.
  struct Env {
    const char* xdg;
    const char* home;
    std::string expected;
  };
  const Env cases[] = {
      {"/data", "/home/p", "/data/bayline"},
      {"", "/home/p", "/home/p/.local/share/bayline"},
      {"relative", "/home/p", "/home/p/.local/share/bayline"},
      {nullptr, nullptr, fromDatabase},
      {nullptr, "", fromDatabase},
      {"data", "home/p", fromDatabase},
  };
  const char* names[] = {"XDG_DATA_HOME", "HOME"};
  // The flag tells an unset variable from an empty one, and the value is copied because setenv may
  // invalidate what getenv returned.
  std::vector<std::pair<bool, std::string>> saved;
  for (const char* n : names) {
    const char* v = std::getenv(n);
    saved.emplace_back(v != nullptr, v ? v : "");
  }
  for (const Env& c : cases) {
    const char* values[] = {c.xdg, c.home};
    for (int i = 0; i < 2; ++i) {
      if (values[i]) ::setenv(names[i], values[i], 1);
      else ::unsetenv(names[i]);
    }
    // EXPECT rather than ASSERT: a failed case must not leave the function before the environment
    // is restored below.
    EXPECT_EQ(SettingsStore::defaultFolder(), c.expected)
        << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
  }
  for (int i = 0; i < 2; ++i) {
    if (saved[i].first) ::setenv(names[i], saved[i].second.c_str(), 1);
    else ::unsetenv(names[i]);
  }
}

// A writer killed at any moment leaves the old file or the new one, never a
// torn one. The child writes two keys that always match; the parent lets it
// acknowledge a random number of writes, spins a random while, kills it and
// reads what is on disk.
TEST_F(SettingsTest, KilledWriterAlwaysLeavesAWholeFile) {
  {
    // Puts a whole file in place first, so even a child killed before its first write leaves
    // matching keys to read.
    SettingsStore s = open();
    s.setInt("Coins", 0);
    s.setInt("Gems", 0);
    s.flush();
  }
  // A fixed seed repeats the same acknowledgement counts and spins on every run; the exact moment
  // of the kill still varies with scheduling.
  std::mt19937 rng(1234);
  // The value last found on disk; the next child counts on from it.
  int base = 0;
  for (int round = 0; round < 300; ++round) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      // The child's log would be a copy the parent cannot see, so its lines are dropped.
      SettingsStore s(path, [](const std::string&) {});
      for (int v = base + 1;; ++v) {
        s.setInt("Coins", v);
        s.setInt("Gems", v);
        s.flush();
        char c = 1;
        // The byte is sent only after flush() returned, so it vouches for a finished write. _exit
        // leaves without running the test program's own cleanup in the child.
        if (::write(fds[1], &c, 1) != 1) ::_exit(1);
      }
    }
    ::close(fds[1]);
    // 0, 1 or 2; with 0 the child may be killed before it has written anything.
    const int acks = static_cast<int>(rng() % 3);
    for (int i = 0; i < acks; ++i) {
      char c;
      // Blocks until the child has finished one more write.
      ASSERT_EQ(::read(fds[0], &c, 1), 1);
    }
    const unsigned spin = rng() % 200000;
    // volatile keeps the compiler from removing the loop, which is there only to use up time.
    volatile unsigned sink = 0;
    for (unsigned i = 0; i < spin; ++i) sink = i;
    (void)sink;
    ::kill(pid, SIGKILL);
    // Waiting makes sure the child is gone before the file is read, and leaves no zombie behind in
    // 300 rounds.
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(fds[0]);

    log.clear();
    SettingsStore after = open();
    // A torn file would be reported as corrupt on opening, so a silent log is part of the proof.
    ASSERT_TRUE(log.empty()) << "round " << round << ": " << log[0];
    const int coins = after.getInt("Coins", -1);
    // The two defaults differ, so a file that lacks both keys cannot pass as a match.
    ASSERT_EQ(coins, after.getInt("Gems", -2)) << "round " << round;
    // Every acknowledged write is on disk.
    ASSERT_GE(coins, base + acks) << "round " << round;
    base = coins;
  }
  // Killed writers' temp files were cleared by the next start.
  int leftovers = 0;
  // The comparison adds 1 for each entry with another name.
  for (auto& e : fs::directory_iterator(dir)) leftovers += e.path().filename() != "settings.json";
  EXPECT_EQ(leftovers, 0);
}

}  // namespace
}  // namespace bl
