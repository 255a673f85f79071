// Runs the truck mission: the chosen level with the stored truck on its
// start marker, the panels, win counting, the horn, and "Menu", "Restart"
// and "Next" (back to the level menu after the last level).
#include "gameplay/GameManager22.h"

#include "gameplay/LevelTimeLimit.h"
#include "gameplay/MenuManager.h"
#include "gameplay/MissionClock.h"
#include "gameplay/StoredIndex.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSystem.h"
#include "platform/ui/ButtonTable.h"
#include "progress/GameModes.h"
#include "progress/ProgressStore.h"

namespace bl {

namespace {
constexpr int kMenuBuildIndex = 1;
constexpr const char* kStartMarkerTag = "StartingPoint";
}  // namespace

Ref<GameManager22> GameManager22::Inst;

GameManager22::GameManager22() : LevelOutcome(*this, {"GameManager22", "Win", "Failed", "mission", "won"}) {}

void GameManager22::awake() {
  engine().time().setTimeScale(1.f);
  if (!Inst) Inst = this;
  serve();
  Env->setActive(true);
  // The menu's choice survives scene loads in a static; one from an older
  // menu (or a "Next" past the end) is brought back inside the level list,
  // so "Next" and the win count go on from the level actually played.
  Levelno = nearestValidIndex(engine(), "LevelSelectionNo", MenuManager::LevelSelectionNo, Levels.size());
  if (Levelno >= 0) MenuManager::LevelSelectionNo = Levelno;
  Truckno = nearestValidIndex(engine(), ProgressStore::kCarselection,
                              engine().settings().getInt(ProgressStore::kCarselection, 0), Trucks.size());
}

void GameManager22::start() {
  engine().system<AudioSystem>().setPaused(false);
  engine().time().setTimeScale(1.f);
  if (Levelno >= 0 && Levels[Levelno]) Levels[Levelno]->setActive(true);
  // The chosen level has just been switched on, so its marker is the first
  // active one while the other levels are off.
  PlayerStartingPoint = object().scene()->findWithTag(kStartMarkerTag);
  Object* truck = Truckno >= 0 ? Trucks[Truckno].get() : nullptr;
  if (truck) {
    if (PlayerStartingPoint) {
      truck->setLocalPosition(PlayerStartingPoint->localPosition());
      truck->setLocalEulerAngles(PlayerStartingPoint->localEulerAngles());
    } else {
      engine().log("GameManager22: no active \"StartingPoint\" marker; the truck stays where the scene puts it");
    }
    truck->setActive(true);
  }
  // The clock counts the played level's own limit, and waits while the
  // instructions are read.
  clock_ = object().scene()->findComponent<MissionClock>();
  if (clock_) {
    Object* level = Levelno >= 0 ? Levels[Levelno].get() : nullptr;
    auto* limit = level ? level->getComponent<LevelTimeLimit>() : nullptr;
    clock_->begin(limit ? limit->seconds : clock_->secondsLeft, InstructionPanal);
  }
  TimeCounrterdisable->setActive(true);
  auto& ads = engine().ads();
  for (AdPosition p :
       {AdPosition::Top, AdPosition::BottomRight, AdPosition::BottomLeft, AdPosition::TopLeft, AdPosition::TopRight})
    ads.hideBanner(p);
  ads.showBanner(AdPosition::Top);
}

void GameManager22::update() { MyText->setText(std::to_string(engine().settings().getInt(ProgressStore::kScore, 0))); }

float GameManager22::secondsLeft() const { return clock_ ? clock_->secondsLeft : -1.f; }

void GameManager22::GamePlayFunc(std::string btn) {
  static constexpr ButtonRow<GameManager22> kButtons[] = {
      {"Menu", &GameManager22::menu},   {"Restart", &GameManager22::restart}, {"Next", &GameManager22::next},
      {"Pause", &GameManager22::pause}, {"Resume", &GameManager22::resume},   {"Skip", &GameManager22::skip},
  };
  dispatchButton(*this, kButtons, btn);
}

void GameManager22::menu() { engine().loadScene(kMenuBuildIndex); }

void GameManager22::restart() { engine().loadScene(engine().activeSceneName()); }

// After the last level there is no next one to play: back to the menu.
void GameManager22::next() {
  const GameMode& truck = GameModes::get(GameModes::Truck);
  const int following = MenuManager::LevelSelectionNo + 1;
  if (!truck.startsDirectly(following) || following >= static_cast<int>(Levels.size())) {
    engine().log("GameManager22: no level after " + std::to_string(MenuManager::LevelSelectionNo) +
                 ", back to the level menu");
    engine().loadScene(truck.levelSelectionScene);
    return;
  }
  ++MenuManager::LevelSelectionNo;
  engine().loadScene(engine().activeSceneBuildIndex());
}

void GameManager22::pause() {
  PausePanal->setActive(true);
  TimeCounrterdisable->setActive(false);
  engine().time().setTimeScale(kPauseTimeScale);
}

void GameManager22::resume() {
  PausePanal->setActive(false);
  engine().time().setTimeScale(1.f);
  TimeCounrterdisable->setActive(true);
  engine().ads().hideBanner(AdPosition::Top);
  engine().ads().showBanner(AdPosition::Top);
}

void GameManager22::skip() { InstructionPanal->setActive(false); }

void GameManager22::onComplete() {
  engine().system<AudioSystem>().setPaused(true);
  const GameMode& truck = GameModes::get(GameModes::Truck);
  auto& store = engine().settings();
  if (truck.unlocks(MenuManager::LevelSelectionNo, store.getInt(truck.unlockKey, 0)))
    store.setInt(truck.unlockKey, store.getInt(truck.unlockKey, 0) + 1);
  Win_Panel->setActive(true);
  TimeCounrterdisable->setActive(false);
  engine().log("Win");
}

void GameManager22::onFail() {
  engine().system<AudioSystem>().setPaused(true);
  Failed_Panel->setActive(true);
  TimeCounrterdisable->setActive(false);
  engine().log("Failed");
}

void GameManager22::HornSound() { horn->play(); }

void GameManager22::offbutton() { startRoutine(butonoffdelay()); }

Routine GameManager22::butonoffdelay() {
  co_await WaitSeconds{kButtonOffSeconds};
  EngineStartButtonOFF->setActive(false);
}

BL_REGISTER_CLASS(GameManager22, [](auto& c) {
  c.field("Levels", &GameManager22::Levels);
  c.field("Trucks", &GameManager22::Trucks);
  c.field("Truck1aroows", &GameManager22::Truck1aroows);
  c.field("Truck2Aroows", &GameManager22::Truck2Aroows);
  c.field("Env", &GameManager22::Env).required();
  c.field("Win_Panel", &GameManager22::Win_Panel).required();
  c.field("Failed_Panel", &GameManager22::Failed_Panel).required();
  c.field("PausePanal", &GameManager22::PausePanal).required();
  c.field("InstructionPanal", &GameManager22::InstructionPanal).required();
  c.field("EngineStartButtonOFF", &GameManager22::EngineStartButtonOFF).required();
  c.field("driveButtons", &GameManager22::driveButtons);
  c.field("PlayerStartingPoint", &GameManager22::PlayerStartingPoint);
  c.field("Levelno", &GameManager22::Levelno);
  c.field("Truckno", &GameManager22::Truckno);
  c.field("MyText", &GameManager22::MyText).required();
  c.field("score", &GameManager22::score);
  c.field("StartText", &GameManager22::StartText);
  c.field("TimeCounrterdisable", &GameManager22::TimeCounrterdisable).required();
  c.field("horn", &GameManager22::horn).required();
  c.op("GamePlayFunc", &GameManager22::GamePlayFunc);
  c.op("Win", &GameManager22::Win);
  c.op("Failed", &GameManager22::Failed);
  c.op("HornSound", &GameManager22::HornSound);
  c.op("offbutton", &GameManager22::offbutton);
});

}  // namespace bl
