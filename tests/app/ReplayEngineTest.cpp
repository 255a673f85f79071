// A recorded run of a small scene plays back to the same outcome: clicks by
// pointer (also a press and release inside one frame), by key shortcut and
// by script, uneven frame durations, held driving input, and the keys the
// store had when the recording began.
#include <gtest/gtest.h>

#include <sstream>

#include "AppTestKit.h"
#include "app/replay/ReplayCommand.h"
#include "app/replay/ReplayFile.h"
#include "app/replay/ReplayPlayer.h"
#include "app/replay/ReplayRecorder.h"
#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace bl::test {
namespace {

const char* kScene = R"({"objects": [
  {"name": "Manager", "components": [{"type": "ScriptProbe"}]},
  {"name": "Canvas", "children": [{"name": "Play"}, {"name": "Back"}]}
]})";

constexpr Vec2 kOnPlay{640.f, 360.f};  // the middle of the window, where Play sits
constexpr Vec2 kOffPlay{10.f, 10.f};

// The widgets, added the same way in the recorded and the replayed game.
void addWidgets(Engine& engine) {
  Scene& scene = *engine.activeScene();
  scene.find("Canvas")->addComponent<Canvas>();
  scene.find("Canvas")->addComponent<RectTransform>();
  struct {
    const char* path;
    const char* name;
    Vec2 at;
  } buttons[] = {{"Canvas/Play", "Play", Vec2(0.f)}, {"Canvas/Back", "Back", Vec2(400.f, 0.f)}};
  for (const auto& b : buttons) {
    Object* o = scene.find(b.path);
    o->addComponent<RectTransform>()->anchoredPosition = b.at;
    auto* button = o->addComponent<Button>();
    button->onClick.push_back(ButtonBinding{Ref<Object>(scene.find("Manager")), "OnButtonClick", std::string(b.name)});
  }
}

ScriptProbe& probe(Engine& engine) { return *engine.activeScene()->find("Manager")->getComponent<ScriptProbe>(); }

void pointerFrame(Engine& engine, Vec2 at, std::initializer_list<bool> held, float seconds) {
  engine.input().beginFrame();
  for (bool h : held) engine.input().setPointer(at, h);
  engine.runFrame(seconds);
}

struct Recorded {
  Replay replay;
  std::vector<std::string> calls;
  double clock = 0;
};

Recorded record() {
  AppTestKit kit({{"scenes/Empty.json", kScene}});
  Engine& engine = kit.app->engine();
  engine.settings().setInt("Coins", 3);
  ReplayRecorder recorder(engine, 99);
  std::string error;
  EXPECT_TRUE(kit.app->start("", error)) << error;
  recorder.setStartScene(engine.activeSceneName());
  addWidgets(engine);
  kit.runner->runFrames(2);
  pointerFrame(engine, kOnPlay, {true}, 0.013f);         // down on Play
  pointerFrame(engine, kOnPlay, {false}, 0.021f);        // up: a click
  pointerFrame(engine, kOnPlay, {true, false}, 0.017f);  // both in one frame: a click
  pointerFrame(engine, kOffPlay, {true}, 0.016f);        // down elsewhere, up on Play: none
  pointerFrame(engine, kOnPlay, {false}, 0.016f);
  engine.system<UiSystem>().press(*engine.activeScene()->find("Canvas/Back")->getComponent<Button>());  // a key
  kit.runner->runFrames(1);
  std::istringstream script("frames 2\npress Play\nsetkey Coins 5\ndrive 0.5 0 0.25 0\nframes 3\nsetkey Last 9\n");
  std::ostringstream answers;
  ReplayCommand::recordScript(*kit.runner, recorder, script, answers);
  Recorded r;
  r.replay = recorder.finish();
  r.calls = probe(engine).calls;
  r.clock = engine.time().time();
  return r;
}

TEST(ReplayEngine, PlaysBackClicksKeysScriptAndTimingToTheSameOutcome) {
  Recorded recorded = record();
  EXPECT_EQ(recorded.calls, (std::vector<std::string>{"OnButtonClick Play", "OnButtonClick Play", "OnButtonClick Back",
                                                      "OnButtonClick Play"}));
  // Through the file, as --replay reads it.
  Replay replay;
  std::string error;
  ASSERT_TRUE(ReplayFile::parse(ReplayFile::toText(recorded.replay), replay, error)) << error;
  EXPECT_EQ(replay.store, (std::map<std::string, int32_t>{{"Coins", 3}}));
  EXPECT_EQ(replay.frameCount(), 13u);

  AppTestKit kit({{"scenes/Empty.json", kScene}});
  Engine& engine = kit.app->engine();
  ReplayPlayer::prepare(engine, replay);
  ASSERT_TRUE(kit.app->start(replay.scene, error)) << error;
  addWidgets(engine);
  ReplayPlayer player(*kit.runner, replay);
  EXPECT_EQ(player.playToEnd(), 13u);
  EXPECT_TRUE(player.faults().empty()) << player.faults().front();
  EXPECT_EQ(probe(engine).calls, recorded.calls);
  EXPECT_EQ(engine.time().time(), recorded.clock);
  EXPECT_EQ(engine.settings().getInt("Coins", 0), 5);
  EXPECT_EQ(engine.settings().getInt("Last", 0), 9);  // set after the last frame
  EXPECT_TRUE(player.outcome() == replay.outcome);
}

TEST(ReplayEngine, AReplayThatLeavesItsPathSaysSo) {
  Replay replay = record().replay;
  // The same recording over a scene without the Back button.
  AppTestKit kit({{"scenes/Empty.json", kScene}});
  Engine& engine = kit.app->engine();
  ReplayPlayer::prepare(engine, replay);
  std::string error;
  ASSERT_TRUE(kit.app->start(replay.scene, error)) << error;
  addWidgets(engine);
  engine.activeScene()->find("Canvas/Back")->setActive(false);
  ReplayPlayer player(*kit.runner, replay);
  player.playToEnd();
  ASSERT_EQ(player.faults().size(), 1u);
  EXPECT_EQ(player.faults()[0], "frame 7: no button Canvas/Back to click");
  EXPECT_EQ(probe(engine).calls,
            (std::vector<std::string>{"OnButtonClick Play", "OnButtonClick Play", "OnButtonClick Play"}));
}

}  // namespace
}  // namespace bl::test
