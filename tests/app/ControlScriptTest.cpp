// The control script drives the game as a player and a tester would; every
// command answers with exactly one line.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "AppTestKit.h"
#include "app/ControlScript.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace bl::test {
namespace {

const char* kMenu = R"({"objects": [
  {"name": "Manager", "components": [{"type": "ScriptProbe"}]},
  {"name": "Canvas", "children": [
    {"name": "Play", "children": [{"name": "Label"}]},
    {"name": "Level2"}, {"name": "Level3"}, {"name": "Locked"}, {"name": "Hidden", "active": false},
    {"name": "Start"}, {"name": "Bar"}]},
  {"name": "Car", "position": [1, 0.5, -2], "rotation": [0, 90, 0]}
]})";

// Each test gets its own started game on Menu, at build index 1, with the buttons wired to the
// Manager's ScriptProbe. Commands go in through script, and their effect is read back from the
// probe's calls or from the engine.
class ControlScriptTest : public ::testing::Test {
 protected:
  ControlScriptTest()
      : kit({{"build.json", R"({"scenes": ["Empty", "Menu"]})"},
             {"scenes/Empty.json", R"({"objects": []})"},
             {"scenes/Menu.json", kMenu}}),
        script(*kit.runner) {
    std::string error;
    // A constructor can't use ASSERT_TRUE, which returns from the function, so a failed start is
    // recorded and the code goes on.
    EXPECT_TRUE(kit.app->start("Menu", error)) << error;
    addButton("Canvas/Play", "OnButtonClick", std::string("Play"));
    kit.app->engine().activeScene()->find("Canvas/Play/Label")->addComponent<Text>()->setText("Play now");
    addButton("Canvas/Level2", "Choose", 2);
    addButton("Canvas/Level3", "Choose", 3);
    addButton("Canvas/Locked", "OnButtonClick", std::string("Locked"))->setInteractable(false);
    addButton("Canvas/Hidden", "OnButtonClick", std::string("Hidden"));
    addButton("Canvas/Start", "GoTo", std::string("Empty"));
    kit.app->engine().activeScene()->find("Canvas/Bar")->addComponent<Image>()->setFillAmount(0.25f);
  }

  // The path must name an object in the active scene, since find()'s result is used unchecked. op
  // is a name registered for ScriptProbe, and arg matches that method's parameter: a number for
  // Choose, a string for OnButtonClick and GoTo.
  Button* addButton(const std::string& path, const std::string& op, OpArg arg) {
    Scene& scene = *kit.app->engine().activeScene();
    auto* b = scene.find(path)->addComponent<Button>();
    b->onClick.push_back(ButtonBinding{Ref<Object>(scene.find("Manager")), op, std::move(arg)});
    return b;
  }
  // Looked up afresh on each call, because a scene load replaces the Manager. It needs Menu to be
  // the active scene; Empty has no Manager to find.
  std::vector<std::string>& calls() {
    return kit.app->engine().activeScene()->find("Manager")->getComponent<ScriptProbe>()->calls;
  }

  // kit has to be declared before script, which is built from *kit.runner; members are made in
  // this order and destroyed in reverse.
  AppTestKit kit;
  ControlScript script;
};

// The rows share one script and run in order, so later rows rest on earlier ones: Car is at
// 1,0.5,-2 until the move row, and TotalCoins is absent until setkey.
TEST_F(ControlScriptTest, EachCommandAnswersOneLine) {
  struct Case {
    const char* line;
    const char* answer;
  } cases[] = {
      {"scene", "scene Menu 1"},
      {"timescale", "timescale 1"},
      {"frames 30", "frames 30"},
      {"seconds 0.5", "seconds 0.5"},
      {"state Car", "state Car active=1 pos=1,0.5,-2 yaw=90"},
      {"state Canvas/Play/Label", "state Canvas/Play/Label active=1 pos=0,0,0 yaw=0 text=\"Play now\""},
      {"state Canvas/Bar", "state Canvas/Bar active=1 pos=0,0,0 yaw=0 fill=0.25"},
      {"state Canvas/Locked", "state Canvas/Locked active=1 pos=0,0,0 yaw=0 interactable=0"},
      {"state Canvas/Hidden", "state Canvas/Hidden active=0 pos=0,0,0 yaw=0 interactable=1"},
      {"find ScriptProbe", "found Manager"},
      {"move Car 4 0 5 180", "moved Car"},
      {"state Car", "state Car active=1 pos=4,0,5 yaw=180"},
      {"key TotalCoins", "key TotalCoins absent"},
      {"setkey TotalCoins 500", "setkey TotalCoins 500"},
      {"key TotalCoins", "key TotalCoins 500"},
      {"drive 1 0 -0.5 0", "drive 1 0 -0.5 0"},
      {"  # a comment line", ""},
      {"", ""},
      {"quit", "quit"},
  };
  for (const auto& c : cases) EXPECT_EQ(script.execute(c.line), c.answer) << c.line;
  EXPECT_TRUE(script.quitRequested());
  EXPECT_EQ(kit.app->engine().time().frameCount(), 60u);  // 30 frames + half a second at 60 fps
  EXPECT_FLOAT_EQ(kit.runner->heldDriving().steer, -0.5f);
}

TEST_F(ControlScriptTest, BadCommandsAndMissingTargetsSayWhy) {
  // The two time limits agree: 10000000 frames at 60 fps last 166666.67 seconds, which cut to
  // whole seconds is 166666. The setkey row is over 2147483647, the largest signed 32-bit value.
  struct Case {
    const char* line;
    const char* answer;
  } cases[] = {
      {"jump", "error: unknown command 'jump'"},
      {"frames", "error: usage: frames N"},
      {"frames -3", "error: frames takes a whole number from 0 to 10000000"},
      {"frames 2x", "error: frames takes a whole number from 0 to 10000000"},
      {"seconds -1", "error: seconds takes a number of seconds, 0 or more, up to 166666"},
      {"drive 2 0 0 0", "error: drive takes four numbers from -1 to 1: throttle brake steer handbrake"},
      {"drive 1 0 0", "error: usage: drive THROTTLE BRAKE STEER HANDBRAKE"},
      {"setkey Coins 99999999999", "error: a key holds a 32-bit whole number"},
      {"state Nowhere", "error: no object 'Nowhere'"},
      {"move Nowhere 0 0 0", "error: no object 'Nowhere'"},
      {"move Car a 0 0", "error: move takes a position X Y Z and a yaw in degrees, each within the float range"},
      {"find Nope", "error: no class 'Nope'"},
      {"press Nope", "error: no active, interactable button 'Nope'"},
      {"press Locked", "error: no active, interactable button 'Locked'"},
      {"press Hidden", "error: no active, interactable button 'Hidden'"},
      {"press \"Play now", "error: a quote is not closed"},
      {"load Nowhere", "error: no scene named Nowhere in the build order"},
      {"load 7", "error: no scene at build index 7"},
      // What a quoted word carries is said on one line.
      {"\"jump\rnow\"", "error: unknown command 'jump\\rnow'"},
      {"key \"a\001b\"", "key a\\x01b absent"},
  };
  for (const auto& c : cases) EXPECT_EQ(script.execute(c.line), c.answer) << c.line;
  EXPECT_TRUE(calls().empty());
  EXPECT_EQ(kit.app->engine().activeSceneName(), "Menu");
}

TEST_F(ControlScriptTest, PressFindsButtonsByPathNameOperationAndLabel) {
  struct Case {
    const char* line;
    const char* answer;
    const char* call;
  } cases[] = {
      {"press Canvas/Level3", "pressed Canvas/Level3", "Choose 3"},
      {"press Play", "pressed Play", "OnButtonClick Play"},              // the button name it passes
      {"press Choose", "pressed Choose", "Choose 2"},                    // first button bound to the operation
      {"press Choose 3", "pressed Choose", "Choose 3"},                  // ... with that argument
      {"press \"Play now\"", "pressed Play now", "OnButtonClick Play"},  // its label
  };
  for (const auto& c : cases) {
    // Emptied before each press, so that comparing with a one-element list also proves that the
    // press made exactly one call.
    calls().clear();
    EXPECT_EQ(script.execute(c.line), c.answer) << c.line;
    EXPECT_EQ(calls(), std::vector<std::string>{c.call}) << c.line;
  }
  // An argument narrows the search: buttons bound to Choose exist, but they pass 2 and 3.
  EXPECT_EQ(script.execute("press Choose 9"), "error: no active, interactable button 'Choose'");
}

// No frames command is needed between a load and the next question. A scene can be named or given
// by build index, and the answer carries both.
TEST_F(ControlScriptTest, LoadsTakeEffectBeforeTheAnswer) {
  EXPECT_EQ(script.execute("load Empty"), "scene Empty 0");
  EXPECT_EQ(script.execute("scene"), "scene Empty 0");
  EXPECT_EQ(script.execute("load 1"), "scene Menu 1");
  EXPECT_EQ(script.execute("find ScriptProbe"), "found Manager");
}

// The press only asks for the load, through GoTo and engine().loadScene; frames are run before the
// scene is asked for.
TEST_F(ControlScriptTest, AButtonsSceneLoadHappensAfterTheNextFrame) {
  EXPECT_EQ(script.execute("press Canvas/Start"), "pressed Canvas/Start");
  EXPECT_EQ(script.execute("frames 2"), "frames 2");
  EXPECT_EQ(script.execute("scene"), "scene Empty 0");
}

TEST_F(ControlScriptTest, AScriptRunsToItsEndAndPersistsTheStore) {
  // The script holds a comment, a blank line and an unknown command, none of which ends the run or
  // changes its status of 0, and a frames 5 after quit that must give no answer.
  std::istringstream in("setkey IsSoundOn 0\n# comment\n\nframes 2\nbogus\nkey IsSoundOn\nquit\nframes 5\n");
  std::ostringstream out;
  EXPECT_EQ(kit.runner->runScript(in, out), 0);
  EXPECT_EQ(out.str(), "setkey IsSoundOn 0\nframes 2\nerror: unknown command 'bogus'\nkey IsSoundOn 0\nquit\n");
  // setkey changed the store, so a store that is no longer dirty shows that the run saved it.
  EXPECT_FALSE(kit.app->settings().dirty());
}

#ifdef BAYLINE_HAS_DESKTOP
TEST_F(ControlScriptTest, ScreenshotWritesAPng) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);  // no X server needed
  std::string path = kit.root / "shot.png";
  ASSERT_EQ(script.execute("screenshot " + path), "screenshot " + path);
  std::ifstream png(path, std::ios::binary);
  char signature[8] = {};
  png.read(signature, 8);
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");
  EXPECT_EQ(script.execute("screenshot /nonexistent-folder/x.png").rfind("error: ", 0), 0u);
  // A phone's size, upright.
  std::string upright = kit.root / "upright.png";
  ASSERT_EQ(script.execute("screenshot " + upright + " 390x844"), "screenshot " + upright);
  std::ifstream tall(upright, std::ios::binary);
  unsigned char header[24] = {};
  tall.read(reinterpret_cast<char*>(header), 24);
  // PNG stores numbers with the high byte first. After the 8-byte signature, the chunk length and
  // the chunk type, width is at 16 and height at 20; 390 is the bytes 0 0 1 134, so 256 + 134.
  auto be32 = [&](int at) { return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3]; };
  EXPECT_EQ(be32(16), 390);
  EXPECT_EQ(be32(20), 844);
  for (const char* bad : {"390", "20x20", "390x844px"})
    EXPECT_EQ(script.execute("screenshot " + upright + " " + bad).rfind("error: ", 0), 0u) << bad;
}
#endif

TEST(ControlScriptWords, QuotesAndCommentsAndNumbers) {
  std::vector<std::string> words;
  std::string error;
  // A # starts a comment only outside quotes. Each call replaces the contents of words, as the
  // second result shows.
  ASSERT_TRUE(ControlScript::tokenize(R"(press "Play now" 2 # the big one)", words, error));
  EXPECT_EQ(words, (std::vector<std::string>{"press", "Play now", "2"}));
  ASSERT_TRUE(ControlScript::tokenize(R"(press "#1")", words, error));
  EXPECT_EQ(words, (std::vector<std::string>{"press", "#1"}));
  // Numbers are rounded to three decimals and lose trailing zeros, and a negative that rounds to
  // zero loses its sign: -0.0001 gives 0 and not -0.
  EXPECT_EQ(ControlScript::formatNumber(-0.0001), "0");
  EXPECT_EQ(ControlScript::formatNumber(0.0001), "0");
  EXPECT_EQ(ControlScript::formatNumber(12.3456), "12.346");
  EXPECT_EQ(ControlScript::formatNumber(-3), "-3");
}

}  // namespace
}  // namespace bl::test
