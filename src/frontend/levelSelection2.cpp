// Level selection of mode 2: the grid, the rings, the controls menu and the
// direct start of the next level up to 18.
#include "frontend/levelSelection2.h"

namespace bl {

int& levelSelection2::Currentlevel2 = GameModes::get(GameModes::Mode2).chosenLevel;
Ref<levelSelection2> levelSelection2::instlevl2;

namespace {
constexpr LevelSelectionMode kMode2{
    "LevelBtns2",   "ControlBtns2", "LoadingBg2",   "ControlsMenu2", "LevelRing2",
    "ControlRing2", "temp2",        "SelectLevel2", "ControlIndex2", &GameModes::get(GameModes::Mode2),
};
}  // namespace

levelSelection2::levelSelection2() : LevelSelectionScreen(kMode2) {}

void levelSelection2::awake() {
  if (!instlevl2) instlevl2 = Ref<levelSelection2>(this);
  LevelSelectionScreen::awake();
}

BL_REGISTER_CLASS(levelSelection2, [](auto& c) { LevelSelectionScreen::describe(c, kMode2); });

}  // namespace bl
