// Level selection of mode 1: the grid, the rings, the controls menu and the
// direct start of the next level up to 18.
#include "frontend/LevelSelection.h"

namespace bl {

int& LevelSelection::Currentlevel = GameModes::get(GameModes::Mode1).chosenLevel;
Ref<LevelSelection> LevelSelection::instlevl;

namespace {
constexpr LevelSelectionMode kMode1{
    "LevelBtns",   "ControlBtns", "LoadingBg",   "ControlsMenu", "LevelRing",
    "ControlRing", "temp",        "SelectLevel", "ControlIndex", &GameModes::get(GameModes::Mode1),
};
}  // namespace

LevelSelection::LevelSelection() : LevelSelectionScreen(kMode1) {}

void LevelSelection::awake() {
  if (!instlevl) instlevl = Ref<LevelSelection>(this);
  LevelSelectionScreen::awake();
}

BL_REGISTER_CLASS(LevelSelection, [](auto& c) { LevelSelectionScreen::describe(c, kMode1); });

}  // namespace bl
