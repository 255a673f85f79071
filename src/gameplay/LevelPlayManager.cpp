// Runs one parking level of game mode 1 or 2: set-up, objective, the two
// ends of the level, pause, revive, buttons.
#include "gameplay/LevelPlayManager.h"

#include <cmath>
#include <limits>
#include <utility>

#include "gameplay/CarHealth.h"
#include "gameplay/LevelTimeLimit.h"
#include "gameplay/StoredIndex.h"
#include "gameplay/Timer.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSystem.h"
#include "platform/ui/ButtonTable.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleKit.h"
#include "progress/CoinsManager.h"
#include "progress/SoundManager.h"
#include "progress/StoredCar.h"

namespace bl {

namespace {
// The kit keeps every sound of a car under this child; switching it off
// silences the car.
constexpr const char* kCarSounds = "All Audio Sources";
constexpr const char* kMainMenuScene = "MainMenu";
}  // namespace

void LevelPlayManager::start() {
  claimInstance();
  serve();
  timer_ = object().scene()->findComponent<Timer>();
  setLevel();
  ShowObj();
  Object* level = levelIndex_ >= 0 ? Levels[levelIndex_].get() : nullptr;
  PlayerPos = level ? level->findChild("PlayerPos") : nullptr;
  if (!PlayerPos && level)
    engine().log(std::string(mode_.names.manager) + ": level " + level->path() + " has no PlayerPos");
  if (PlayerCar && PlayerPos) {
    PlayerCar->setPosition(PlayerPos->position());
    PlayerCar->setRotation(PlayerPos->rotation());
  }
  SoundManager::playGameplayMusic(engine());
  engine().ads().hideAllBanners();
  engine().ads().showBanner(AdPosition::TopLeft);
  // The chosen car is the one the player's input drives (and so the one a
  // chase camera given no car follows).
  auto* car = PlayerCar ? PlayerCar->getComponent<VehicleController>() : nullptr;
  if (car) engine().system<VehicleKit>().setActivePlayerVehicle(car);
  if (mode_.handsCarToCamera)
    if (auto* chase = driveCamera ? driveCamera->getComponent<ChaseCamera>() : nullptr) chase->setPlayerVehicle(car);
  // Gameplay always starts with sound, whatever the menus' sound switch says.
  engine().system<AudioSystem>().setPaused(false);
}

void LevelPlayManager::setLevel() {
  auto& store = engine().settings();
  for (auto& level : Levels)
    if (level) level->setActive(false);
  const std::string_view levelKey = mode_.game->levelKey;
  levelIndex_ = nearestValidIndex(engine(), levelKey, store.getInt(levelKey, 0), Levels.size());
  Object* level = levelIndex_ >= 0 ? Levels[levelIndex_].get() : nullptr;
  if (level) {
    level->setActive(true);
    // Each level brings its own time limit; the countdown starts from it.
    auto* limit = level->getComponent<LevelTimeLimit>();
    if (limit && timer_) timer_->totalTimeSec = limit->seconds;
  }

  for (auto& car : AllCars)
    if (car) car->setActive(false);
  carIndex_ = storedCarIndex(engine(), mode_.names.manager, AllCars.size());
  PlayerCar = carIndex_ >= 0 ? AllCars[carIndex_] : Ref<Object>();
  if (PlayerCar) PlayerCar->setActive(true);
  setIdleCars();
}

void LevelPlayManager::ShowObj() {
  engine().time().setTimeScale(0.f);
  ObjectiveBg->setActive(true);
  ObjText->setText("");
  ObjText->setText(ObjStr.empty() ? std::string() : ObjStr.front());
}

int LevelPlayManager::idleGroupFor(int level) {
  if (level < 5) return 4;
  if (level == 5) return 0;
  if (level == 6 || level == 7) return 3;
  if (level == 9) return 1;
  if (level <= 12) return 2;  // 8, 10, 11, 12
  if (level <= 18) return 0;
  if (level == 19) return 4;
  return -1;
}

// Exactly one group is switched on (or none); the others keep the state the
// scene gives them.
void LevelPlayManager::setIdleCars() {
  const int group = idleGroupFor(levelIndex_);
  if (group < 0) return;
  if (group >= static_cast<int>(IdleCarGroup.size()) || !IdleCarGroup[group]) {
    engine().log(std::string(mode_.names.manager) + ": no parked-car group " + std::to_string(group) + " for level " +
                 std::to_string(levelIndex_));
    return;
  }
  IdleCarGroup[group]->setActive(true);
}

int32_t LevelPlayManager::rewardFor(float secondsLeft) {
  // Half to even, as the default rounding mode does (30.5 -> 30, 31.5 -> 32).
  // A countdown a frame past zero pays nothing rather than costing coins,
  // and an absurd time limit cannot overflow the doubling.
  double seconds = std::nearbyint(static_cast<double>(secondsLeft));
  constexpr double kMost = std::numeric_limits<int32_t>::max() / 2;
  if (!(seconds > 0.0)) seconds = 0.0;
  if (seconds > kMost) seconds = kMost;
  return static_cast<int32_t>(seconds) * 2;
}

float LevelPlayManager::secondsLeft() const { return timer_ ? timer_->totalTimeSec : -1.f; }

void LevelPlayManager::onComplete() {
  const GameMode& game = *mode_.game;
  auto& store = engine().settings();
  if (game.unlocks(game.chosenLevel, store.getInt(game.unlockKey, 0)))
    store.setInt(game.unlockKey, store.getInt(game.unlockKey, 0) + 1);
  startAds("CompleteAds");
  setCarSoundsActive(false);
  const int32_t reward = rewardFor(secondsLeft());
  if (CoinsManager::Instance.registered()) CoinsManager::Instance.AddCoins(reward);
  else
    engine().log(std::string(mode_.names.manager) + ": no coin holder registered; reward " + std::to_string(reward) +
                 " lost");
  // The unlock and the coins are the player's progress: keep them even if
  // the game is closed on the completion panel.
  store.flush();
  CoinsText->setText(std::to_string(reward));
  SoundManager::playCompleteJingle(engine());
}

void LevelPlayManager::onFail() {
  AdPanelText->setText("Level Failed");
  startAds("FailAds");
  setCarSoundsActive(false);
  SoundManager::playFailJingle(engine());
}

Routine LevelPlayManager::AdsCor(std::string index) {
  co_await WaitRealSeconds{0.000001f};
  Ref<Object> panel;
  if (index == "GamplayAds") co_return;
  if (index == "PauseAds") panel = LevelPausedBg;
  else if (index == "CompleteAds") panel = LevelCompletedBg;
  else if (index == "FailAds") panel = LevelFailedBg;
  else co_return;
  co_await WaitRealSeconds{0.0001f};
  panel->setActive(true);
  auto& ads = engine().ads();
  ads.hideAllBanners();
  ads.showBanner(AdPosition::TopLeft);
  ads.showBanner(AdPosition::TopRight);
  ads.showInterstitial();
  engine().time().setTimeScale(kPanelTimeScale);
}

void LevelPlayManager::startAds(const char* index) {
  RoutineId id = startRoutine(AdsCor(index));
  if (std::string_view(index) == "PauseAds") pauseAds_ = id;
}

void LevelPlayManager::buttonClick(const std::string& type) {
  static constexpr ButtonRow<LevelPlayManager> kButtons[] = {
      {"OkObj", &LevelPlayManager::okObj},       {"Pause", &LevelPlayManager::pause},
      {"Restart", &LevelPlayManager::restart},   {"Resume", &LevelPlayManager::resume},
      {"MainMenu", &LevelPlayManager::mainMenu}, {"Next", &LevelPlayManager::next},
  };
  dispatchButton(*this, kButtons, type);
  SoundManager::playClick(engine());
}

void LevelPlayManager::okObj() {
  engine().time().setTimeScale(1.f);
  ObjectiveBg->setActive(false);
  engine().ads().hideAllBanners();
  engine().ads().showBanner(AdPosition::TopLeft);
}

// A pause over a won or lost level would let "Resume" run the game on
// behind the end panel, so it only works while the level is being played.
void LevelPlayManager::pause() {
  if (over()) {
    engine().log(std::string(mode_.names.manager) + ": Pause ignored, the level is over");
    return;
  }
  engine().system<AudioSystem>().setPaused(true);
  AdPanelText->setText("Level Paused");
  startAds("PauseAds");
}

void LevelPlayManager::restart() {
  LoadingBg->setActive(true);
  engine().loadSceneAsync(mode_.game->gameplayScene);
}

void LevelPlayManager::resume() {
  engine().system<AudioSystem>().setPaused(false);
  engine().time().setTimeScale(1.f);
  // A pause routine still on its way would bring the panel back and slow
  // the game down again after this resume.
  if (pauseAds_) stopRoutine(std::exchange(pauseAds_, 0));
  LevelPausedBg->setActive(false);
  startAds("GamplayAds");
  engine().ads().hideAllBanners();
  engine().ads().showBanner(AdPosition::TopLeft);
}

void LevelPlayManager::mainMenu() { engine().loadScene(kMainMenuScene); }

void LevelPlayManager::next() {
  engine().settings().setInt(mode_.game->nextKey, 1);
  engine().settings().flush();
  engine().loadScene(mode_.game->levelSelectionScene);
  engine().ads().hideBanner(AdPosition::BottomRight);
}

void LevelPlayManager::reviveCar() {
  if (!reopen(named("revive").c_str())) return;
  engine().time().setTimeScale(1.f);
  if (auto* health = PlayerCar ? PlayerCar->getComponent<CarHealth>() : nullptr) health->restoreHealth();
  // Back in play means the failure panel goes, the car is heard again, the
  // gameplay music returns and a countdown that ran out gets time back.
  LevelFailedBg->setActive(false);
  setCarSoundsActive(true);
  SoundManager::playGameplayMusic(engine());
  if (timer_ && timer_->TimeOver) timer_->giveTime(ReviveSeconds);
}

void LevelPlayManager::Links(std::string btn) {
  // The three other titles, by link button name; addresses are settings.
  static constexpr const char* kLinkButtons[] = {"Promo1", "Promo2", "Promo3"};
  for (const char* name : kLinkButtons)
    if (btn == name) engine().system().openLink(name);
}

void LevelPlayManager::setCarSoundsActive(bool active) {
  if (!PlayerCar) return;
  if (Object* sounds = PlayerCar->findChild(kCarSounds)) sounds->setActive(active);
  else engine().log(std::string(mode_.names.manager) + ": car " + PlayerCar->name() + " has no \"" + kCarSounds + "\"");
}

}  // namespace bl
