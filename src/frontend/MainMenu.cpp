// Main menu: "Play" goes to the mode selection; the sound switch is stored
// in "IsSoundOn" and drives the global audio pause; "Quit" asks before the
// game ends; link buttons open configured web addresses only.
#include "frontend/MainMenu.h"

#include "frontend/MenuCommon.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSystem.h"
#include "platform/ui/ButtonTable.h"
#include "progress/ProgressStore.h"
#include "progress/SoundManager.h"

namespace bl {

Ref<MainMenu> MainMenu::instance;

void MainMenu::awake() {
  if (!instance) instance = Ref<MainMenu>(this);
}

void MainMenu::start() {
  engine().time().setTimeScale(1.f);
  int32_t soundOn = MenuCommon::applySoundSwitch(engine(), 1);
  // The sound buttons follow the stored switch: a player who muted and came
  // back must see the button that turns sound on again.
  showSoundButtons(soundOn != 0);
  SoundManager::playMenuMusic(engine());
  MenuCommon::showTopBanner(engine());
}

void MainMenu::OnButtonClick(std::string BtnType) {
  static constexpr ButtonRow<MainMenu> kRows[] = {
      {"Play", &MainMenu::Play},     {"SoundOn", &MainMenu::SoundOn},   {"SoundOff", &MainMenu::SoundOff},
      {"Quit", &MainMenu::Quit},     {"YesQuit", &MainMenu::YesQuit},   {"DontQuit", &MainMenu::DontQuit},
      {"RateUs", &MainMenu::RateUs}, {"MoreApps", &MainMenu::MoreApps}, {"Policy", &MainMenu::Policy},
      {"NoAds", &MainMenu::NoAds},
  };
  dispatchButton(*this, kRows, BtnType);
  SoundManager::playClick(engine());
}

void MainMenu::Quit() {
  QuitDialogue->setActive(true);
  engine().ads().hideBanner(AdPosition::BottomLeft);
  engine().ads().showInterstitial();
}

void MainMenu::Stunt() { engine().system().openLink("Stunt"); }
void MainMenu::Stunt_Bike() { engine().system().openLink("Stunt_Bike"); }

void MainMenu::Play() { engine().loadScene("ModeSelection"); }

void MainMenu::SoundOn() {
  ProgressStore(engine()).write(ProgressStore::kIsSoundOn, 1);
  engine().system<AudioSystem>().setPaused(false);
  showSoundButtons(true);
  SoundManager::playMenuMusic(engine());
}

void MainMenu::SoundOff() {
  ProgressStore(engine()).write(ProgressStore::kIsSoundOn, 0);
  engine().system<AudioSystem>().setPaused(true);
  showSoundButtons(false);
}

void MainMenu::YesQuit() {
  // Everything earned is on disk before the window goes.
  ProgressStore(engine()).flush();
  engine().system().quit();
}

void MainMenu::DontQuit() { QuitDialogue->setActive(false); }

void MainMenu::RateUs() { engine().system().openLink("RateUs"); }
void MainMenu::MoreApps() { engine().system().openLink("MoreApps"); }
void MainMenu::Policy() { engine().system().openLink("Policy"); }

void MainMenu::NoAds() {
  engine().log("NoAds");
  ProgressStore(engine()).write(ProgressStore::kAdsOn, 1);
}

void MainMenu::showSoundButtons(bool soundOn) {
  SoundOnBtn->setActive(!soundOn);
  SoundOffBtn->setActive(soundOn);
}

BL_REGISTER_CLASS(MainMenu, [](auto& c) {
  c.field("LoadingImg", &MainMenu::LoadingImg);
  c.field("SoundOnBtn", &MainMenu::SoundOnBtn).required();
  c.field("SoundOffBtn", &MainMenu::SoundOffBtn).required();
  c.field("QuitDialogue", &MainMenu::QuitDialogue).required();
  c.op("OnButtonClick", &MainMenu::OnButtonClick);
  c.op("Quit", &MainMenu::Quit);
  c.op("Stunt", &MainMenu::Stunt);
  c.op("Stunt_Bike", &MainMenu::Stunt_Bike);
});

}  // namespace bl
