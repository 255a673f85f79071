#pragma once
// The main menu: the way into the game, the sound switch, the quit dialog,
// and the link buttons (store page, more titles, privacy policy, two other
// titles). Buttons pass their name to OnButtonClick.
#include <string>

#include "platform/Behaviour.h"
#include "platform/Ref.h"

namespace bl {

class MainMenu : public Behaviour {
 public:
  static Ref<MainMenu> instance;

  Ref<Object> LoadingImg;    // shown by the scene; no operation uses it
  Ref<Object> SoundOnBtn;    // shown while sound is off
  Ref<Object> SoundOffBtn;   // shown while sound is on
  Ref<Object> QuitDialogue;  // "YesQuit" / "DontQuit"

  void awake() override;
  void start() override;

  // Exact, case-sensitive button names; any name (known or not) ends with
  // the click sound.
  void OnButtonClick(std::string BtnType);
  void Quit();
  void Stunt();
  void Stunt_Bike();

 private:
  void Play();
  void SoundOn();
  void SoundOff();
  void YesQuit();
  void DontQuit();
  void RateUs();
  void MoreApps();
  void Policy();
  void NoAds();
  void showSoundButtons(bool soundOn);
};

}  // namespace bl
