#pragma once
// Level selection of mode 2 ("LevelSelection2"): keys "LevelIndex2",
// "MaxPlayed2", "IsNext2"; into "VechicalSelectoin2", or straight into
// "GamePlay2" for a pending next level up to 18.
#include "frontend/LevelSelectionScreen.h"

namespace bl {

class levelSelection2 : public LevelSelectionScreen {
 public:
  // The level last chosen on this screen, 0-based: mode 2's chosen level in
  // the game-mode table, which the mode-2 level play manager reads.
  static int& Currentlevel2;
  static Ref<levelSelection2> instlevl2;

  levelSelection2();
  void awake() override;
};

}  // namespace bl
