// Level selection: only levels 0 to the unlock counter can be chosen; a
// chosen level is stored for the gameplay scene, then the control scheme is
// picked; a pending "Next" request starts the following level at once.
#include "frontend/LevelSelectionScreen.h"

#include <algorithm>
#include <string>

#include "frontend/MenuCommon.h"
#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/vehicle/VehicleKit.h"
#include "progress/ProgressStore.h"
#include "progress/SoundManager.h"

namespace bl {

namespace {
// Stored values may lie outside the scene's arrays (a raised level index
// after the last level, a hand-edited file): the nearest valid element.
Object* nearest(const std::vector<Ref<Object>>& objects, int32_t index) {
  if (objects.empty()) return nullptr;
  int32_t last = static_cast<int32_t>(objects.size()) - 1;
  return objects[static_cast<size_t>(std::clamp(index, 0, last))].get();
}

// Puts a ring on a button. On screen a UI object sits where its rectangle
// is anchored, not at its transform, so a ring that shares the button's
// parent also takes the button's anchoring, upright as well (its own size
// stays its own).
void moveTo(const Ref<Object>& ring, const Object* target) {
  if (!ring || !target) return;
  ring->setPosition(target->position());
  auto* ringRect = ring->getComponent<RectTransform>();
  auto* targetRect = target->getComponent<RectTransform>();
  if (ringRect && targetRect && ring->parent() == target->parent()) {
    ringRect->anchorMin = targetRect->anchorMin;
    ringRect->anchorMax = targetRect->anchorMax;
    ringRect->pivot = targetRect->pivot;
    ringRect->anchoredPosition = targetRect->anchoredPosition;
    ringRect->portrait.anchorMin = targetRect->portrait.anchorMin;
    ringRect->portrait.anchorMax = targetRect->portrait.anchorMax;
    ringRect->portrait.pivot = targetRect->portrait.pivot;
    ringRect->portrait.anchoredPosition = targetRect->portrait.anchoredPosition;
  }
}

Button* buttonOf(const Ref<Object>& o) { return o ? o->getComponent<Button>() : nullptr; }
}  // namespace

void LevelSelectionScreen::awake() { ProgressStore(engine()).writeIfMissing(mode_.game->firstVisitKey, 1); }

void LevelSelectionScreen::start() {
  engine().time().setTimeScale(1.f);
  UpdatGui();
  MenuCommon::applySoundSwitch(engine(), 0);
  SoundManager::playMenuMusic(engine());
  startNextLevel();
  MenuCommon::showTopBanner(engine());
}

void LevelSelectionScreen::startNextLevel() {
  const GameMode& game = *mode_.game;
  ProgressStore store(engine());
  if (store.read(game.nextKey, 0) != 1) return;
  // Wrap-around addition, as the store's values are any 32-bit number.
  int32_t next = static_cast<int32_t>(static_cast<uint32_t>(store.read(game.levelKey, 0)) + 1u);
  store.write(game.levelKey, next);
  engine().log(std::to_string(temp));
  if (game.startsDirectly(next)) {
    engine().log(std::to_string(temp));
    temp = next;
    SelectLevel(temp);
    LoadingBg->setActive(true);
    engine().loadScene(game.gameplayScene);
  }
  store.write(game.nextKey, 0);
}

void LevelSelectionScreen::UpdatGui() {
  for (const Ref<Object>& b : LevelBtns)
    if (Button* button = buttonOf(b)) button->setInteractable(false);
  ProgressStore store(engine());
  // Level 0 is always open, even under a negative stored counter; a counter
  // past the grid opens the whole grid.
  int32_t maxPlayed = std::max(store.read(mode_.game->unlockKey, 0), 0);
  size_t open = std::min(LevelBtns.size(), static_cast<size_t>(maxPlayed) + 1);
  for (size_t i = 0; i < open; ++i)
    if (Button* button = buttonOf(LevelBtns[i])) button->setInteractable(true);
  if (!LevelBtns.empty())
    if (Button* first = buttonOf(LevelBtns.front())) first->setEnabled(true);
  moveTo(LevelRing, nearest(LevelBtns, store.read(mode_.game->levelKey, 0)));
  moveTo(ControlRing, nearest(ControlBtns, store.read(ProgressStore::kControlIndex, 0)));
}

void LevelSelectionScreen::SelectLevel(int LevelIndex) {
  mode_.game->choose(engine().settings(), LevelIndex);
  ControlsMenu->setActive(true);
  SoundManager::playClick(engine());
}

void LevelSelectionScreen::ControlIndex(int index) {
  ProgressStore(engine()).write(ProgressStore::kControlIndex, index);
  moveTo(ControlRing, nearest(ControlBtns, index));
  // 0 buttons, 1 tilt, 2 steering wheel; the kit's joystick (3) is never
  // chosen by the game, and any other number leaves the kit's scheme alone.
  if (index >= 0 && index <= 2) engine().system<VehicleKit>().setControlScheme(index);
  SoundManager::playClick(engine());
}

void LevelSelectionScreen::NextToGp() {
  SoundManager::playClick(engine());
  engine().loadScene(mode_.game->vehicleScene);
}

void LevelSelectionScreen::BackToMain() {
  SoundManager::playClick(engine());
  BackToMainOriginal();
}

void LevelSelectionScreen::BackTolevels() { BackTolevelsOriginal(); }

void LevelSelectionScreen::Links(std::string btn) {
  for (std::string_view name : kLinkNames)
    if (name == btn) engine().system().openLink(name);
}

void LevelSelectionScreen::BackToMainOriginal() { engine().loadScene("MainMenu"); }

void LevelSelectionScreen::BackTolevelsOriginal() { ControlsMenu->setActive(false); }

}  // namespace bl
