// The truck mission's level menu: a level button stores its number for the
// mission and shows the loading panel; the mission scene loads 6 s later.
#include "gameplay/MenuManager.h"

#include "platform/Engine.h"
#include "progress/GameModes.h"
#include "progress/ProgressStore.h"

namespace bl {

Ref<MenuManager> MenuManager::insta;
int& MenuManager::LevelSelectionNo = GameModes::get(GameModes::Truck).chosenLevel;

void MenuManager::awake() {
  if (!insta) insta = this;
  if (!engine().settings().hasKey(ProgressStore::kControl)) engine().settings().setInt(ProgressStore::kControl, 0);
}

void MenuManager::start() { engine().time().setTimeScale(1.f); }

void MenuManager::Levels(int trcukno) {
  LevelSelectionNo = trcukno;
  LevelSelectionPanel->setActive(false);
  LoadingPanel->setActive(true);
  invoke("abc", kLoadingSeconds);
}

void MenuManager::abc() { engine().loadScene(kMissionBuildIndex); }

BL_REGISTER_CLASS(MenuManager, [](auto& c) {
  c.field("LevelSelectionPanel", &MenuManager::LevelSelectionPanel).required();
  c.field("LoadingPanel", &MenuManager::LoadingPanel).required();
  c.op("Levels", &MenuManager::Levels);
  c.op("abc", &MenuManager::abc);
});

}  // namespace bl
