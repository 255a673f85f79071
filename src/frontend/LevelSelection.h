#pragma once
// Level selection of mode 1 ("LevelSelection"): keys "LevelIndex",
// "MaxPlayed", "IsNext"; into "VehicleSelection", or straight into
// "GamePlay" for a pending next level up to 18.
#include "frontend/LevelSelectionScreen.h"

namespace bl {

class LevelSelection : public LevelSelectionScreen {
 public:
  // The level last chosen on this screen, 0-based: mode 1's chosen level in
  // the game-mode table, which the mode-1 level play manager reads.
  static int& Currentlevel;
  static Ref<LevelSelection> instlevl;

  LevelSelection();
  void awake() override;
};

}  // namespace bl
