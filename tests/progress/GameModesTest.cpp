// The table of game modes against the shipped game: each mode's scenes are
// in the build order, its level count is the level list of its gameplay
// scene, and the class statics the scenes know are views of its chosen
// level; choosing a level stores it as the mode's menu does.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "app/GameApp.h"
#include "frontend/LevelSelection.h"
#include "frontend/levelSelection2.h"
#include "frontend/levelSelection3.h"
#include "gameplay/GameManager.h"
#include "gameplay/GameManager22.h"
#include "gameplay/GameManger2.h"
#include "gameplay/Game_Manager.h"
#include "gameplay/MenuManager.h"
#include "kit/TempFolder.h"
#include "progress/GameModes.h"

namespace bl::test {
namespace {

struct ModeCase {
  GameModes::Id id;
  int* view;                    // the class static the scenes know
  std::function<int()> levels;  // the level list of the running gameplay scene
};

const ModeCase kCases[] = {
    {GameModes::Mode1, &LevelSelection::Currentlevel,
     [] { return static_cast<int>(GameManager::Instance->Levels.size()); }},
    {GameModes::Mode2, &levelSelection2::Currentlevel2,
     [] { return static_cast<int>(GameManger2::Instance2->Levels.size()); }},
    {GameModes::Mode3, &levelSelection3::Currentlevel3,
     [] { return static_cast<int>(Game_Manager::_Instance->Levels.size()); }},
    {GameModes::Truck, &MenuManager::LevelSelectionNo,
     [] { return static_cast<int>(GameManager22::Inst->Levels.size()); }},
};

TEST(GameModes, EachModeMatchesTheShippedGame) {
  TempFolder data("game-modes");
  GameApp::Options options;
  options.dataDir = data.path();
  options.recordingAds = true;
  GameApp app(options);
  std::string error;
  ASSERT_TRUE(app.start("", error)) << error;
  Engine& engine = app.engine();
  const auto& order = engine.buildOrder();
  auto inBuild = [&](const char* scene) { return std::find(order.begin(), order.end(), scene) != order.end(); };
  for (const ModeCase& c : kCases) {
    const GameMode& mode = GameModes::get(c.id);
    SCOPED_TRACE(mode.name);
    EXPECT_EQ(GameModes::named(mode.name), &mode);
    EXPECT_EQ(c.view, &GameModes::get(c.id).chosenLevel);
    EXPECT_TRUE(inBuild(mode.levelSelectionScene));
    EXPECT_TRUE(inBuild(mode.gameplayScene));
    if (*mode.vehicleScene) {
      EXPECT_TRUE(inBuild(mode.vehicleScene));
    }
    EXPECT_LT(mode.lastDirectLevel, mode.levelCount);
    ASSERT_TRUE(engine.loadSceneNow(mode.gameplayScene, &error)) << error;
    engine.runFrame(0.02f);
    EXPECT_EQ(c.levels(), mode.levelCount);
  }
  EXPECT_EQ(GameModes::named("4"), nullptr);
}

TEST(GameModes, ChoosingALevelStoresItAsTheMenuDoes) {
  SettingsStore store;
  GameMode& mode2 = GameModes::get(GameModes::Mode2);
  mode2.choose(store, 7);
  EXPECT_EQ(levelSelection2::Currentlevel2, 7);
  EXPECT_EQ(store.getInt("LevelIndex2", -1), 7);
  // The truck mission keeps its level in the menu's static only.
  GameModes::get(GameModes::Truck).choose(store, 3);
  EXPECT_EQ(MenuManager::LevelSelectionNo, 3);
  EXPECT_EQ(store.values().size(), 1u);
}

TEST(GameModes, TheUnlockAndNextLevelRules) {
  const GameMode& mode1 = GameModes::get(GameModes::Mode1);
  const GameMode& truck = GameModes::get(GameModes::Truck);
  struct Case {
    const GameMode& mode;
    int level, unlocked;
    bool unlocks;
  } cases[] = {{mode1, 3, 3, true},    {mode1, 3, 7, false},  {mode1, 18, 18, true},
               {mode1, 19, 19, false}, {truck, 40, 40, true}, {truck, 0, 1, false}};
  for (const Case& c : cases)
    EXPECT_EQ(c.mode.unlocks(c.level, c.unlocked), c.unlocks) << c.mode.name << " " << c.level;
  EXPECT_TRUE(mode1.startsDirectly(18));
  EXPECT_FALSE(mode1.startsDirectly(19));
  EXPECT_FALSE(GameModes::get(GameModes::Mode3).startsDirectly(14));
  EXPECT_FALSE(mode1.startsDirectly(-1));
}

}  // namespace
}  // namespace bl::test
