// Ends a level of game mode 3 (the finish pays the level's points and
// unlocks the next level; the last life lost fails it), the pause, the
// panel buttons and the gear buttons.
#include "gameplay/GP_Manager.h"

#include <utility>

#include "gameplay/Game_Manager.h"
#include "gameplay/StoredIndex.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/ui/ButtonTable.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleKit.h"
#include "progress/GameModes.h"
#include "progress/ProgressStore.h"

namespace bl {

namespace {
constexpr int kHomeBuildIndex = 1;
const GameMode& mode3() { return GameModes::get(GameModes::Mode3); }
}  // namespace

Ref<GP_Manager> GP_Manager::Instance;

GP_Manager::GP_Manager() : LevelOutcome(*this, {"GP_Manager", "Complete", "Faild"}) {}

std::string GP_Manager::validate() const {
  // Each level pays its own entry: a shorter table would pay another
  // level's reward (and skip the unlock) for the levels past its end.
  const auto* levels = object().scene() ? object().scene()->findComponent<Game_Manager>() : nullptr;
  if (levels && Total_Points.size() != levels->Levels.size())
    return "Total_Points has " + std::to_string(Total_Points.size()) + " entries but Game_Manager's Levels " +
           std::to_string(levels->Levels.size()) + ": every level needs its reward";
  return {};
}

void GP_Manager::start() {
  if (!Instance) Instance = this;
  serve();
  // The level being played indexes the reward table: keep it inside it.
  levelno_gp = nearestValidIndex(engine(), mode3().levelKey, engine().settings().getInt(mode3().levelKey, 0),
                                 Total_Points.size());
  engine().ads().hideAllBanners();
  engine().ads().showBanner(AdPosition::TopRight);
}

void GP_Manager::onComplete() {
  const GameMode& game = mode3();
  const int32_t reward = levelno_gp >= 0 ? Total_Points[levelno_gp] : 0;
  points_text->setText(std::to_string(reward));
  auto& store = engine().settings();
  // Kept within the 32-bit range, like the coin holder's sums.
  std::string note;
  ProgressStore(store).add(game.coinsKey, reward, note);
  if (!note.empty()) engine().log("GP_Manager: " + note);
  if (game.unlocks(levelno_gp, store.getInt(game.unlockKey, 0)))
    store.setInt(game.unlockKey, store.getInt(game.unlockKey, 0) + 1);
  startRoutine(complete_panel_delay());
}

Routine GP_Manager::complete_panel_delay() {
  co_await WaitSeconds{kCompletePanelSeconds};
  Complete_Panel->setActive(true);
}

void GP_Manager::onFail() { Failed_Panel->setActive(true); }

void GP_Manager::Paused() {
  Pause_Panel->setActive(true);
  engine().time().setTimeScale(0.f);
}

void GP_Manager::GP_Buttons_Fun(std::string BTN) {
  static constexpr ButtonRow<GP_Manager> kButtons[] = {
      {"Home", &GP_Manager::home},
      {"Restart", &GP_Manager::restart},
      {"Resume", &GP_Manager::resume},
      {"Next", &GP_Manager::next},
  };
  dispatchButton(*this, kButtons, BTN);
}

void GP_Manager::home() { engine().loadScene(kHomeBuildIndex); }

void GP_Manager::restart() { engine().loadScene(mode3().gameplayScene); }

void GP_Manager::resume() {
  engine().time().setTimeScale(1.f);
  Pause_Panel->setActive(false);
}

// The load takes effect after this frame, so the request is stored before
// the level selection reads it.
void GP_Manager::next() {
  engine().loadScene(mode3().levelSelectionScene);
  engine().settings().setInt(mode3().nextKey, 1);
  engine().settings().flush();
}

// The buttons are labelled the way the player sees the car move; in the
// kit's numbering -1 is reverse and 0 the first forward gear, so "Forward"
// engages -1 and "Reverse" 0.
void GP_Manager::Gear_Change(std::string d) {
  static constexpr std::pair<const char*, int> kGears[] = {{"Reverse", 0}, {"Forward", -1}};
  for (const auto& [name, gear] : kGears) {
    if (d != name) continue;
    VehicleController* vehicle = engine().system<VehicleKit>().activePlayerVehicle();
    if (!vehicle) {
      engine().log("GP_Manager: Gear_Change " + d + " ignored, no player vehicle");
      return;
    }
    vehicle->changeGear(gear);
    vehicle->setSemiAutomatic(true);
  }
}

BL_REGISTER_CLASS(GP_Manager, [](auto& c) {
  c.field("Complete_Panel", &GP_Manager::Complete_Panel).required();
  c.field("Failed_Panel", &GP_Manager::Failed_Panel).required();
  c.field("Pause_Panel", &GP_Manager::Pause_Panel).required();
  c.field("levelno_gp", &GP_Manager::levelno_gp);
  c.field("Total_Points", &GP_Manager::Total_Points);
  c.field("points_text", &GP_Manager::points_text).required();
  c.field("Total_Points_text", &GP_Manager::Total_Points_text);
  c.op("Complete", &GP_Manager::Complete);
  c.op("Faild", &GP_Manager::Faild);
  c.op("Paused", &GP_Manager::Paused);
  c.op("GP_Buttons_Fun", &GP_Manager::GP_Buttons_Fun);
  c.op("Gear_Change", &GP_Manager::Gear_Change);
  c.op("bus_camAnimationm", &GP_Manager::bus_camAnimationm);
});

}  // namespace bl
