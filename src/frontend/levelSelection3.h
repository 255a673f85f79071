#pragma once
// Level selection of mode 3 ("LevelSelection3"): keys "LevelIndex3",
// "MaxPlayed3", "Next_Level"; into "VechicalSelectoin_new", or straight into
// "GamePlay_Torvane" for a pending next level up to 13.
#include "frontend/LevelSelectionScreen.h"

namespace bl {

class levelSelection3 : public LevelSelectionScreen {
 public:
  // The level last chosen on this screen: mode 3's chosen level in the
  // game-mode table; mode 3 itself plays "LevelIndex3".
  static int& Currentlevel3;
  static Ref<levelSelection3> instlevl3;

  levelSelection3();
  void awake() override;
};

}  // namespace bl
