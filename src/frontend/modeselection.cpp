// Mode selection: each mode button loads its level selection scene.
#include "frontend/modeselection.h"

#include "frontend/MenuCommon.h"
#include "platform/Engine.h"
#include "progress/GameModes.h"

namespace bl {

// Only the banner is set up here; unlike the showrooms, this screen does not apply the stored
// sound switch, so the audio pause stays as it was.
void modeselection::start() { MenuCommon::showTopBanner(engine()); }

// The scene name comes from the mode's table row, which the showroom's "BackToLS" also reads, so
// both follow one entry.
void modeselection::mode1() { engine().loadScene(GameModes::get(GameModes::Mode1).levelSelectionScene); }
void modeselection::mode2() { engine().loadScene(GameModes::get(GameModes::Mode2).levelSelectionScene); }
void modeselection::mode3() { engine().loadScene(GameModes::get(GameModes::Mode3).levelSelectionScene); }
void modeselection::backtomenu() { engine().loadScene("MainMenu"); }
void modeselection::Stunt1() { engine().system().openLink("Stunt"); }
void modeselection::Stunt_Bike1() { engine().system().openLink("Stunt_Bike"); }

// The three mode operations take no argument, so another mode needs its own method and its own
// entry here.
BL_REGISTER_CLASS(modeselection, [](auto& c) {
  c.op("mode1", &modeselection::mode1);
  c.op("mode2", &modeselection::mode2);
  c.op("mode3", &modeselection::mode3);
  c.op("backtomenu", &modeselection::backtomenu);
  c.op("Stunt1", &modeselection::Stunt1);
  c.op("Stunt_Bike1", &modeselection::Stunt_Bike1);
});

}  // namespace bl
