// A settings file the game cannot use never stops it and never costs the
// player a byte: the file is moved aside untouched, one clear line says so
// and where it went, and play starts with the first-run values. A file whose
// keys are fine but some values are not keeps its good values, and its
// original is kept before the first rewrite.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>

#include "app/GameApp.h"
#include "kit/GameProcess.h"
#include "platform/Engine.h"

namespace bl::test {
namespace {

// The first-run values the splash scene writes.
const std::map<std::string, int32_t, std::less<>> kFirstRun = {
    {"CarIndex", 0},   {"ControlIndex", 0}, {"AdsOn", 0},       {"IsSoundOn", 1},  {"TotalCoins", 0}, {"MaxPlayed", 0},
    {"LevelIndex", 0}, {"LevelIndex2", 0},  {"LevelIndex3", 0}, {"MaxPlayed2", 0}, {"MaxPlayed3", 0},
};

constexpr long kHugeBytes = 100L * 1024 * 1024;

// The game as the binary wires it, over `data`, started in the splash scene
// for a few frames (the first-run values are written there).
struct Game {
  explicit Game(const std::string& data) {
    GameApp::Options options;
    options.dataDir = data;
    options.contentDir = shippedContent();
    options.recordingAds = true;
    app = std::make_unique<GameApp>(options);
    std::string error;
    started = app->start("Splash", error);
    for (int i = 0; i < 5; ++i) app->engine().runFrame(1.f / 60.f);
  }
  int linesWith(const std::string& text) const {
    int n = 0;
    for (const auto& l : app->engine().system().lines()) n += l.find(text) != std::string::npos;
    return n;
  }
  std::unique_ptr<GameApp> app;
  bool started = false;
};

struct BadFile {
  const char* name;
  std::function<void(const std::string& path)> make;
  const char* reason;  // part of the log line
};

void PrintTo(const BadFile& file, std::ostream* os) { *os << file.name; }

std::string binaryNoise() {
  std::string s;
  uint32_t x = 2463534242u;
  for (int i = 0; i < 4096; ++i) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    s += static_cast<char>(x & 0xff);
  }
  s[10] = '\0';
  return s;
}

void put(const std::string& text, const std::string& path) { writeFile(path, text); }

const std::string kGood = "{\n  \"TotalCoins\": 480,\n  \"MaxPlayed\": 6,\n  \"IsSoundOn\": 0\n}\n";

const BadFile kBadFiles[] = {
    {"Corrupt", [](auto& p) { put("{\"TotalCoins\": 480,, \"MaxPlayed\": }", p); }, "is not valid JSON"},
    {"Truncated", [](auto& p) { put(kGood.substr(0, kGood.size() / 2), p); }, "is not valid JSON"},
    {"Empty", [](auto& p) { put("", p); }, "is not valid JSON"},
    {"Binary", [](auto& p) { put(binaryNoise(), p); }, "is not valid JSON"},
    {"TopLevelArray", [](auto& p) { put("[480, 6, 0]", p); }, "does not hold an object of keys"},
    {"TopLevelString", [](auto& p) { put("\"TotalCoins\"", p); }, "does not hold an object of keys"},
    {"TopLevelNumber", [](auto& p) { put("480", p); }, "does not hold an object of keys"},
    {"Huge",
     [](auto& p) {
       // Valid JSON a hundred megabytes long: refused by its size, unread.
       std::string text = "{\"TotalCoins\": 480, \"Pad\": \"";
       text.append(static_cast<size_t>(kHugeBytes) - text.size() - 3, 'x');
       text += "\"}\n";
       put(text, p);
     },
     "far larger than a settings file"},
    {"DeeplyNested",
     [](auto& p) {
       // 200 KB that once overflowed the stack at every start.
       put("{\"TotalCoins\": 480, \"Deep\": " + std::string(100000, '[') + std::string(100000, ']') + "}", p);
     },
     "is nested deeper than 16 levels"},
    {"Folder", [](auto& p) { ::mkdir(p.c_str(), 0755); }, "is not a regular file"},
    {"NamedPipe", [](auto& p) { ::mkfifo(p.c_str(), 0644); }, "is not a regular file"},
};

class BadSettingsFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadSettingsFile, IsMovedAsideWithOneClearLineAndPlayStartsFresh) {
  TempFolder data("settings");
  const std::string path = data / "settings.json";
  GetParam().make(path);
  struct stat before;
  ASSERT_EQ(::lstat(path.c_str(), &before), 0);
  const std::string original = S_ISREG(before.st_mode) ? readFile(path) : std::string();

  Game game(data.path());
  ASSERT_TRUE(game.started);
  const std::string aside = path + ".corrupt-1";
  EXPECT_EQ(game.linesWith(std::string(GetParam().reason) + "; moved it to " + aside), 1);
  EXPECT_EQ(game.linesWith("settings:"), 1) << "one line, no more";

  // Nothing deleted: the very same file sits under the new name.
  struct stat moved;
  ASSERT_EQ(::lstat(aside.c_str(), &moved), 0);
  EXPECT_EQ(moved.st_ino, before.st_ino);
  EXPECT_EQ(moved.st_size, before.st_size);
  if (S_ISREG(before.st_mode)) {
    EXPECT_TRUE(readFile(aside) == original);
  }

  // First-run values, and they are what the new file holds.
  EXPECT_EQ(game.app->settings().values(), kFirstRun);
  game.app->engine().settings().setInt("TotalCoins", 35);
  game.app->shutdown();
  game.app.reset();
  Game again(data.path());
  EXPECT_EQ(again.app->settings().getInt("TotalCoins", -1), 35);
  EXPECT_EQ(again.linesWith("settings:"), 0);
  EXPECT_EQ(listFolder(data.path()),
            (std::vector<std::string>{"bayline.lock", "bayline.log", "settings.json", "settings.json.corrupt-1"}));
}

INSTANTIATE_TEST_SUITE_P(Table, BadSettingsFile, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WrongTypedSettingsValues, KeepTheGoodValuesAndTheOriginalBeforeTheFirstRewrite) {
  TempFolder data("settings-values");
  const std::string path = data / "settings.json";
  const std::string original =
      R"({"TotalCoins": 480, "MaxPlayed": "6", "IsSoundOn": true, "CarIndex": 2.5, "LevelIndex": 3,
          "AdsOn": 99999999999, "ControlIndex": null, "MaxPlayed2": [1], "LevelIndex2": {"v": 1}})";
  writeFile(path, original);
  Game game(data.path());
  ASSERT_TRUE(game.started);
  SettingsStore& store = game.app->settings();
  EXPECT_EQ(store.getInt("TotalCoins", -1), 480);
  EXPECT_EQ(store.getInt("LevelIndex", -1), 3);
  // The bad ones read as on a first run.
  for (const char* key : {"MaxPlayed", "CarIndex", "AdsOn", "ControlIndex", "MaxPlayed2", "LevelIndex2"}) {
    EXPECT_EQ(store.getInt(key, -1), kFirstRun.at(key)) << key;
    EXPECT_EQ(game.linesWith(std::string("key \"") + key + "\""), 1) << key;
  }
  EXPECT_EQ(store.getInt("IsSoundOn", -1), 1);
  // The splash's first-run writes were persisted at the end of a frame; by
  // then the original had been kept, byte for byte.
  EXPECT_EQ(readFile(path + ".corrupt-1"), original);
  EXPECT_EQ(game.linesWith("kept " + path + " as it was"), 1);
  game.app->shutdown();
  game.app.reset();
  Game again(data.path());
  EXPECT_EQ(again.app->settings().getInt("TotalCoins", -1), 480);
  EXPECT_EQ(again.linesWith("settings:"), 0) << "the rewritten file is clean";
  EXPECT_EQ(readFile(path + ".corrupt-1"), original);
}

// One member wrong in a way a reader of the whole file could take for a
// broken file: only that key is left out, said on one printable line, and
// the original kept before the first rewrite.
struct OddMember {
  const char* name;
  std::string text;
  const char* key;   // as the line shows it
  const char* line;  // what the line says of it
};

void PrintTo(const OddMember& member, std::ostream* os) { *os << member.name; }

const OddMember kOddMembers[] = {
    {"GivenTwice", R"({"TotalCoins": 5000, "TotalCoins": 10, "MaxPlayed": 4})", "TotalCoins", "is given 2 times"},
    {"BeyondAnyNumber", R"({"TotalCoins": 1e400, "MaxPlayed": 4})", "TotalCoins", "holds 1e400, not a 32-bit integer"},
    {"NestedValue", R"({"TotalCoins": [1, [2, {"x": "\u001b[31m"}]], "MaxPlayed": 4})", "TotalCoins",
     "holds an array, not a 32-bit integer"},
    {"ControlCharacterKey", R"({"Total\u001b[2JCoins": 5, "MaxPlayed": 4})", "Total\\x1b[2JCoins",
     "is not well-formed text"},
    {"HugeKey", "{\"" + std::string(300, 'K') + "\": 5, \"MaxPlayed\": 4}", "KKKKKKKKKK", "is longer than 256 bytes"},
};

class OddSettingsMember : public ::testing::TestWithParam<OddMember> {};

TEST_P(OddSettingsMember, LeavesOutThatKeyAloneWithOnePrintableLine) {
  const OddMember& member = GetParam();
  TempFolder data("member");
  const std::string path = data / "settings.json";
  writeFile(path, member.text);
  Game game(data.path());
  ASSERT_TRUE(game.started);
  SettingsStore& store = game.app->settings();
  EXPECT_EQ(store.getInt("MaxPlayed", -1), 4);
  EXPECT_EQ(store.getInt("TotalCoins", -1), 0) << "the first-run value";
  EXPECT_EQ(game.linesWith("settings: key \"" + std::string(member.key)), 1);
  EXPECT_EQ(game.linesWith(member.line), 1);
  EXPECT_EQ(game.linesWith("settings:"), 2) << "the key, then the copy kept";
  EXPECT_EQ(readFile(path + ".corrupt-1"), member.text);
  game.app->shutdown();
  for (unsigned char ch : readFile(data / "bayline.log"))
    EXPECT_TRUE(ch == '\n' || (ch >= 0x20 && ch != 0x7f)) << "a raw control character in the log";
}

INSTANTIATE_TEST_SUITE_P(Table, OddSettingsMember, ::testing::ValuesIn(kOddMembers),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bl::test
