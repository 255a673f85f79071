// The desktop loop as the player meets it: a click on a drawn button runs
// its operation, Escape presses the screen's pause button, a backgrounded
// window stops the game and comes back without a long frame, and closing
// the window writes the settings file.
#include <SDL.h>

#include <filesystem>

#include "HostTestKit.h"
#include "platform/Behaviour.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace bl::test {

// Counts the presses its buttons send, by button name.
class PressCounter : public Behaviour {
 public:
  void OnButtonClick(std::string name) { pressed.push_back(std::move(name)); }
  std::vector<std::string> pressed;
};
BL_REGISTER_CLASS(PressCounter, [](auto& c) { c.op("OnButtonClick", &PressCounter::OnButtonClick); });

namespace {

// Two buttons bound to the counter: "Play" filling the left half of the
// screen and "Pause" in the top-right corner.
void buildButtons(Scene& s) {
  Object& manager = s.addRoot("Manager");
  manager.addComponent<PressCounter>();
  Object& canvas = s.addRoot("Canvas");
  canvas.addComponent<Canvas>();
  canvas.addComponent<RectTransform>();
  auto add = [&](const char* name, Vec2 anchorMin, Vec2 anchorMax) {
    Object& o = canvas.addChild(name);
    auto* rect = o.addComponent<RectTransform>();
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->sizeDelta = Vec2(0.f);
    o.addComponent<Image>()->raycastTarget = true;
    auto* button = o.addComponent<Button>();
    button->onClick.push_back(ButtonBinding{Ref<Object>(&manager), "OnButtonClick", OpArg(std::string(name))});
  };
  add("Play", Vec2(0.f), Vec2(0.5f, 1.f));
  add("Pause", Vec2(0.8f, 0.8f), Vec2(1.f));
}

PressCounter& counter(Engine& engine) { return *engine.activeScene()->find("Manager")->getComponent<PressCounter>(); }

TEST_F(HostFixture, AClickOnADrawnButtonRunsItsOperation) {
  load(buildButtons);
  if (!loop) return;
  ASSERT_TRUE(frames(1));
  click(Vec2(kWidth * 0.25f, kHeight * 0.5f));
  ASSERT_TRUE(frames(2));
  EXPECT_EQ(counter(*engine).pressed, std::vector<std::string>{"Play"});
  // A click on empty screen presses nothing.
  click(Vec2(kWidth * 0.7f, kHeight * 0.6f));
  ASSERT_TRUE(frames(2));
  EXPECT_EQ(counter(*engine).pressed.size(), 1u);
}

TEST_F(HostFixture, EscapePressesTheScreensPauseButton) {
  load(buildButtons);
  if (!loop) return;
  ASSERT_TRUE(frames(1));
  key(SDL_SCANCODE_ESCAPE);
  ASSERT_TRUE(frames(1));
  EXPECT_EQ(counter(*engine).pressed, std::vector<std::string>{"Pause"});
  // Not while the button cannot be pressed.
  engine->activeScene()->find("Canvas/Pause")->getComponent<Button>()->setInteractable(false);
  key(SDL_SCANCODE_ESCAPE);
  ASSERT_TRUE(frames(1));
  EXPECT_EQ(counter(*engine).pressed.size(), 1u);
}

TEST_F(HostFixture, ABackgroundedWindowHoldsTheGameAndResumesWithoutALongFrame) {
  load(buildButtons);
  if (!loop) return;
  ASSERT_TRUE(frames(1));
  uint64_t before = engine->time().frameCount();
  double clock = engine->time().realtime();
  windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  ASSERT_TRUE(frames(5, 0.05f));
  EXPECT_TRUE(loop->backgrounded());
  EXPECT_EQ(engine->time().frameCount(), before);
  EXPECT_EQ(engine->time().realtime(), clock);
  windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  ASSERT_TRUE(frames(1, 0.05f));
  EXPECT_FALSE(loop->backgrounded());
  EXPECT_EQ(engine->time().frameCount(), before + 1);
  // A stall of two seconds advances the game by the frame cap only.
  ASSERT_TRUE(frames(1, 2.f));
  EXPECT_FLOAT_EQ(engine->time().unscaledDeltaTime(), FrameStep::kMaxFrameSeconds);
}

TEST_F(HostFixture, ClosingTheWindowQuitsAndWritesTheSettingsFile) {
  load(buildButtons);
  if (!loop) return;
  ASSERT_TRUE(frames(1));
  engine->settings().setInt("TotalCoins", 1234);
  windowEvent(SDL_WINDOWEVENT_CLOSE);
  EXPECT_FALSE(frames(1));
  loop->close();
  ASSERT_TRUE(fileExists(dataDir / "settings.json")) << "no settings file after closing";
  const std::string text = readFile(dataDir / "settings.json");
  EXPECT_NE(text.find("\"TotalCoins\""), std::string::npos) << text;
  EXPECT_NE(text.find("1234"), std::string::npos) << text;
}

}  // namespace
}  // namespace bl::test
