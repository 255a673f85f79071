// Level selection of mode 3: the grid, the rings, the controls menu and the
// direct start of the next level up to 13.
#include "frontend/levelSelection3.h"

namespace bl {

int& levelSelection3::Currentlevel3 = GameModes::get(GameModes::Mode3).chosenLevel;
Ref<levelSelection3> levelSelection3::instlevl3;

namespace {
// Mode 3 keeps the mode-2 names for its control operation and `temp2`.
constexpr LevelSelectionMode kMode3{
    "LevelBtns3",   "ControlBtns3", "LoadingBg3",   "ControlsMenu3", "LevelRing3",
    "ControlRing3", "temp2",        "SelectLevel3", "ControlIndex2", &GameModes::get(GameModes::Mode3),
};
}  // namespace

levelSelection3::levelSelection3() : LevelSelectionScreen(kMode3) {}

void levelSelection3::awake() {
  if (!instlevl3) instlevl3 = Ref<levelSelection3>(this);
  LevelSelectionScreen::awake();
}

BL_REGISTER_CLASS(levelSelection3, [](auto& c) { LevelSelectionScreen::describe(c, kMode3); });

}  // namespace bl
