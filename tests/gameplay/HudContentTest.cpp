// The committed gameplay scenes' panels and HUD controls, pressed as a
// player presses them: the pause and failure panels' shared heading, and
// what the mode-3 HUD and start screen bind.
#include <gtest/gtest.h>

#include <string>

#include "frontend/LevelSelection.h"
#include "frontend/levelSelection2.h"
#include "gameplay/GameManager.h"
#include "gameplay/GameManger2.h"
#include "kit/ShippedGame.h"
#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace bl::test {
namespace {

constexpr float kStep = 1.f / 60.f;

class HudContent : public ::testing::Test {
 protected:
  Engine& engine() { return game_.engine(); }
  void frames(int n) { game_.frames(n, kStep); }
  Object& find(const std::string& path) {
    Object* o = game_.find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  void start(const std::string& scene) {
    std::string error;
    ASSERT_TRUE(game_.app().start(scene, error)) << error;
    frames(1);
  }
  // Presses the button at `path` as a touch would, and lets the frame run.
  void press(const std::string& path) {
    auto* button = find(path).getComponent<Button>();
    ASSERT_NE(button, nullptr) << path;
    UiSystem& ui = engine().system<UiSystem>();
    ui.layout();
    ASSERT_TRUE(ui.press(*button)) << path;
    frames(3);
  }
  // Whether the label at `path` is on screen over everything drawn before
  // it, and what it reads.
  std::string headingShown(const std::string& path) {
    Object& heading = find(path);
    if (!heading.activeInHierarchy()) return "";
    return heading.getComponent<Text>()->shown();
  }

  ShippedGame game_{"hud-content"};
};

TEST_F(HudContent, PauseAndFailurePanelsShowTheManagersHeading) {
  struct Mode {
    const char* scene;
    LevelPlayManager* (*manager)();
  } modes[] = {
      {"GamePlay", [] { return static_cast<LevelPlayManager*>(GameManager::Instance.get()); }},
      {"GamePlay2", [] { return static_cast<LevelPlayManager*>(GameManger2::Instance2.get()); }},
  };
  for (const Mode& mode : modes) {
    SCOPED_TRACE(mode.scene);
    start(mode.scene);
    LevelPlayManager& m = *mode.manager();
    EXPECT_EQ(headingShown("Canvas/AdPanelText"), "");
    press("Canvas/ObjectivePanel/Box/OkButton");
    press("Canvas/HUD/PauseButton");
    ASSERT_TRUE(m.LevelPausedBg->activeSelf());
    EXPECT_EQ(m.AdPanelText.get(), find("Canvas/AdPanelText").getComponent<Text>());
    EXPECT_EQ(headingShown("Canvas/AdPanelText"), "LEVEL PAUSED");
    press("Canvas/PausePanel/Resume");
    EXPECT_FALSE(m.LevelPausedBg->activeSelf());
    EXPECT_EQ(headingShown("Canvas/AdPanelText"), "") << "the heading goes with the panel";

    m.fail();
    frames(3);
    ASSERT_TRUE(m.LevelFailedBg->activeSelf());
    EXPECT_EQ(headingShown("Canvas/AdPanelText"), "LEVEL FAILED");
    // Drawn after the failure panel, so over it.
    UiSystem& ui = engine().system<UiSystem>();
    ui.layout();
    int panelAt = -1, headingAt = -1;
    for (size_t i = 0; i < ui.elements().size(); ++i) {
      if (ui.elements()[i].object == m.LevelFailedBg.get()) panelAt = static_cast<int>(i);
      if (ui.elements()[i].object == &find("Canvas/AdPanelText")) headingAt = static_cast<int>(i);
    }
    EXPECT_GT(headingAt, panelAt);
    EXPECT_GE(panelAt, 0);
    press("Canvas/FailPanel/Revive");
    EXPECT_EQ(headingShown("Canvas/AdPanelText"), "");
  }
}

}  // namespace
}  // namespace bl::test
