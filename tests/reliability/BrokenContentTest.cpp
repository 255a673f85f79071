// Broken or missing content never crashes the game: a scene with mistakes is
// refused whole with one clear line per mistake naming file, object and
// field, the scene that was running goes on, and the content check names
// every bad or missing file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "kit/GameProcess.h"

namespace bl::test {
namespace {

namespace fs = std::filesystem;

// One scene file with a mistake of every kind, on the game's own classes.
const char* const kBrokenScene = R"({"assets": "common", "objects": [
  {"name": "Menu", "components": [{"type": "MainMenu", "LoadingImg": "Canvas/Nowhere", "SoundOnBtn": 7}]},
  {"name": "Clock", "components": [{"type": "Timer", "totalTimeSec": "ninety"}, {"type": "Tiemr"}]},
  {"name": "Limit", "components": [{"type": "LevelTimeLimit", "seconds": 30, "secnods": 5}]},
  {"name": "Coins", "components": [{"type": "CoinsManager", "TotalCoins": 3000000000}]},
  {"name": "Twin"}, {"name": "Twin"},
  {"name": "Bent", "position": [1, 2]},
  {"tag": "Player"},
  {"name": "Ghost", "children": [{"prefab": "props/NoSuchProp"}]},
  {"name": "Painted", "components": [{"type": "Renderer", "mesh": "box", "material": "NoSuchPaint"}]}
]})";

struct Fault {
  const char* what;
  std::function<void(const std::string& content)> make;  // breaks the copy
  std::string load;                                      // the scene the script loads
  std::vector<std::string> logged;                       // each on a line of stderr
  std::string checkNames;                                // a line of --check-content
  bool checkFails = true;                                // a missing scene file is only a warning of the check
};

void PrintTo(const Fault& fault, std::ostream* os) { *os << fault.what; }

// Adds `scene` to the end of the copy's build order.
void addToBuildOrder(const std::string& content, const std::string& scene) {
  std::string order = readFile(content + "/build.json");
  const size_t close = order.rfind(']');
  ASSERT_NE(close, std::string::npos);
  order.insert(close, ", \"" + scene + "\"");
  writeFile(content + "/build.json", order);
}

void cut(const std::string& path, double keep) {
  std::string text = readFile(path);
  writeFile(path, text.substr(0, static_cast<size_t>(text.size() * keep)));
}

const std::vector<Fault>& faults() {
  static const std::vector<Fault> table = {
      {"a scene with every kind of mistake",
       [](auto& c) {
         writeFile(c + "/scenes/Broken.json", kBrokenScene);
         addToBuildOrder(c, "Broken");
       },
       "Broken",
       {"content/scenes/Broken.json: object 'Menu' component 'MainMenu' field 'LoadingImg': no object "
        "\"Canvas/Nowhere\"",
        "content/scenes/Broken.json: object 'Menu' component 'MainMenu' field 'SoundOnBtn': expected",
        "content/scenes/Broken.json: object 'Clock' component 'Timer' field 'totalTimeSec': expected a number, got "
        "string",
        "content/scenes/Broken.json: object 'Clock' component 'Tiemr': no such class",
        "content/scenes/Broken.json: object 'Limit' component 'LevelTimeLimit' field 'secnods': no such field",
        "content/scenes/Broken.json: object 'Coins' component 'CoinsManager' field 'TotalCoins': integer out of the "
        "32-bit range",
        "content/scenes/Broken.json: object 'Twin': duplicate name",
        "content/scenes/Broken.json: object 'Bent' field 'position': expected [x, y, z], got an array of 2",
        "content/scenes/Broken.json: object 7: an object needs a \"name\"",
        "content/scenes/Broken.json: child 0 of 'Ghost': prefab 'props/NoSuchProp': no such file",
        "no material \"NoSuchPaint\""},
       "content/scenes/Broken.json: object 'Clock' component 'Tiemr': no such class"},
      {"a missing prefab file",
       [](auto& c) { fs::remove(c + "/prefabs/levels/m1/Level0.json"); },
       "GamePlay",
       {"content/scenes/GamePlay.json", "prefab 'levels/m1/Level0': no such file"},
       "prefab 'levels/m1/Level0': no such file"},
      {"a truncated scene file",
       [](auto& c) { cut(c + "/scenes/GamePlay2.json", 0.5); },
       "GamePlay2",
       {"content/scenes/GamePlay2.json: line "},
       "content/scenes/GamePlay2.json: line "},
      {"binary bytes in a prefab",
       [](auto& c) {
         writeFile(c + "/prefabs/levels/m3/Level0.json", std::string("\x7f"
                                                                     "ELF\x02\x01\x01\0\0\xff\xfe",
                                                                     12));
       },
       "GamePlay_Torvane",
       {"content/scenes/GamePlay_Torvane.json: child 0 of 'Levels': prefab 'levels/m3/Level0': line 1, column 1"},
       "prefab 'levels/m3/Level0': line 1, column 1"},
      {"a scene of 300,000 sibling objects",
       [](auto& c) {
         std::string scene = "{\"objects\": [";
         for (int i = 0; i < 300000; ++i) scene += (i ? ",{\"name\":\"o" : "{\"name\":\"o") + std::to_string(i) + "\"}";
         writeFile(c + "/scenes/Crowd.json", scene + "]}");
         addToBuildOrder(c, "Crowd");
       },
       "Crowd",
       {"content/scenes/Crowd.json: more than 100000 objects (prefabs included)"},
       "content/scenes/Crowd.json: more than 100000 objects (prefabs included)"},
      {"a mesh collider of 200,000 vertices",
       [](auto& c) {
         std::string vertices, indices;
         for (int i = 0; i < 200000; ++i) {
           vertices += (i ? ",[" : "[") + std::to_string(i % 500) + ",0," + std::to_string(i / 500) + "]";
           if (i + 2 < 200000 && i % 3 == 0)
             indices += (i ? "," : "") + std::to_string(i) + "," + std::to_string(i + 1) + "," + std::to_string(i + 2);
         }
         writeFile(c + "/scenes/Ramp.json",
                   "{\"objects\": [{\"name\": \"Ramp\", \"components\": [{\"type\": "
                   "\"MeshCollider\", \"vertices\": [" +
                       vertices + "], \"indices\": [" + indices + "]}]}]}");
         addToBuildOrder(c, "Ramp");
       },
       "Ramp",
       {"content/scenes/Ramp.json: object 'Ramp' component 'MeshCollider': 200000 vertices, more than a mesh collider "
        "may have (65536)"},
       "content/scenes/Ramp.json: object 'Ramp' component 'MeshCollider': 200000 vertices"},
      {"a truncated model",
       [](auto& c) { cut(c + "/models/props/harbour.glb", 0.5); },
       "GamePlay2",
       {"content/models/props/harbour.glb: not a glTF binary the game can read"},
       "content/models/props/harbour.glb: not a glTF binary the game can read"},
      {"a missing model",
       [](auto& c) { fs::remove(c + "/models/trucks/long.glb"); },
       "TruckMission",
       {"content/models/trucks/long.glb: no such file"},
       "content/models/trucks/long.glb: no such file"},
      {"a missing scene file",
       [](auto& c) { fs::remove(c + "/scenes/TractorMenu.json"); },
       "TractorMenu",
       {"TractorMenu"},
       "scene 'TractorMenu' has no file content/scenes/TractorMenu.json",
       false},
  };
  return table;
}

class BrokenContent : public ::testing::TestWithParam<Fault> {};

TEST_P(BrokenContent, IsRefusedClearlyAndTheRunningSceneGoesOn) {
  const Fault& fault = GetParam();
  TempFolder root("content");
  const std::string content = root / "content";
  fs::copy(shippedContent(), content, fs::copy_options::recursive);
  fault.make(content);

  Launch launch;
  launch.args = {"--data-dir", root / "data", "--content-dir", content, "--scene", "MainMenu"};
  GameProcess game(launch, root / "stderr.txt");
  EXPECT_EQ(game.ask("seconds 1"), "seconds 1") << readFile(root / "stderr.txt");
  const std::string refused = game.ask("load " + fault.load);
  EXPECT_EQ(refused.rfind("error: ", 0), 0u) << refused;
  EXPECT_EQ(game.ask("scene"), "scene MainMenu 1");
  // Play goes on in the scene that was running.
  EXPECT_EQ(game.ask("press Play"), "pressed Play");
  EXPECT_EQ(game.ask("seconds 1"), "seconds 1");
  EXPECT_EQ(game.ask("quit"), "quit");
  const int status = game.wait();
  EXPECT_TRUE(exitedCleanly(status)) << describeStatus(status);
  const std::string err = readFile(root / "stderr.txt");
  for (const auto& line : fault.logged) EXPECT_GE(countLines(err, line), 1) << line << "\n--- log:\n" << err;

  // The content check finds it too, and says which file.
  const std::string report = root / "check.txt";
  const std::string command = gameBinary() + " --check-content --content-dir " + content + " > " + report + " 2>&1";
  const int check = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(check) && WEXITSTATUS(check) == (fault.checkFails ? 1 : 0)) << describeStatus(check);
  EXPECT_GE(countLines(readFile(report), fault.checkNames), 1) << readFile(report);
}

INSTANTIATE_TEST_SUITE_P(Table, BrokenContent, ::testing::ValuesIn(faults()), [](const auto& info) {
  std::string name;
  for (char ch : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name;
});

TEST(MissingContent, AMissingSoundFileIsNamedByTheCheckAndPlayGoesOn) {
  TempFolder root("clip");
  const std::string content = root / "content";
  fs::copy(shippedContent(), content, fs::copy_options::recursive);
  fs::remove(content + "/audio/click.wav");
  GameProcess game(Launch{{"--data-dir", root / "data", "--content-dir", content, "--scene", "Splash"}},
                   root / "stderr.txt");
  for (const char* line : {"seconds 8", "press Play", "seconds 1", "quit"}) EXPECT_NE(game.ask(line), "") << line;
  EXPECT_TRUE(exitedCleanly(game.wait())) << readFile(root / "stderr.txt");
  const std::string command =
      gameBinary() + " --check-content --content-dir " + content + " > " + (root / "check.txt") + " 2>&1";
  const int check = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(check) && WEXITSTATUS(check) == 1) << describeStatus(check);
  EXPECT_GE(countLines(readFile(root / "check.txt"),
                       "content/assets/common.json: clip 'Click': no file content/audio/click.wav"),
            1)
      << readFile(root / "check.txt");
}

// Without its build order or its shared assets the game cannot start: it
// says why on one line and leaves with status 1, never a crash.
TEST(MissingContent, AFileEveryStartNeedsStopsTheStartWithOneLine) {
  const struct {
    const char* file;
    const char* line;
  } cases[] = {{"build.json", "cannot start: content/build.json"},
               {"assets/common.json", "cannot start: content/scenes/Splash.json: assets 'common': no such file"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    TempFolder root("start");
    const std::string content = root / "content";
    fs::copy(shippedContent(), content, fs::copy_options::recursive);
    fs::remove(content + "/" + c.file);
    GameProcess game(Launch{{"--data-dir", root / "data", "--content-dir", content}}, root / "stderr.txt");
    game.closeScript();
    const int status = game.wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << describeStatus(status);
    EXPECT_EQ(countLines(readFile(root / "stderr.txt"), c.line), 1) << readFile(root / "stderr.txt");
  }
}

// Runs --check-content on `content`: its exit status and output.
int checkContent(const TempFolder& root, const std::string& content, std::string& report) {
  const std::string out = root / "check.txt";
  const int status =
      std::system((gameBinary() + " --check-content --content-dir " + content + " > " + out + " 2>&1").c_str());
  report = readFile(out);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(BuildOrder, ThatListsNoSceneIsRefusedByTheCheckAsByTheStart) {
  TempFolder root("order");
  const std::string content = root / "content";
  fs::copy(shippedContent(), content, fs::copy_options::recursive);
  writeFile(content + "/build.json", R"({"scenes": []})");
  std::string report;
  EXPECT_EQ(checkContent(root, content, report), 1) << report;
  EXPECT_EQ(countLines(report, "content/build.json lists no scenes"), 1) << report;
  GameProcess game(Launch({"--data-dir", root / "data", "--content-dir", content}), root / "stderr.txt");
  game.closeScript();
  const int status = game.wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << describeStatus(status);
  EXPECT_EQ(countLines(readFile(root / "stderr.txt"), "cannot start: content/build.json lists no scenes"), 1)
      << readFile(root / "stderr.txt");
}

TEST(BuildOrder, AHugeOneGivesABoundedReport) {
  TempFolder root("huge-order");
  const std::string content = root / "content";
  fs::copy(shippedContent(), content, fs::copy_options::recursive);
  // 10 MB: the real scenes, then 700,000 that have no file.
  std::string order = readFile(content + "/build.json");
  std::string more;
  for (int i = 0; i < 700000; ++i) more += ", \"Extra" + std::to_string(i) + "\"";
  order.insert(order.rfind(']'), more);
  writeFile(content + "/build.json", order);
  ASSERT_GT(order.size(), 10'000'000u);
  std::string report;
  EXPECT_EQ(checkContent(root, content, report), 0) << report.substr(0, 2000);
  EXPECT_LE(countLines(report, ""), 2 * 201 + 1) << report.substr(0, 2000);
  EXPECT_EQ(countLines(report, "has no file content/scenes/Extra"), 200);
  EXPECT_EQ(countLines(report, "warning: ... and 699800 more like these, not shown"), 1)
      << report.substr(report.size() - 500);
}

}  // namespace
}  // namespace bl::test
