#pragma once
// The time limit of one level: sits on the level object, and the level play
// manager puts it on the countdown when that level is the one played.
#include "platform/Component.h"

namespace bl {

class LevelTimeLimit : public Component {
 public:
  float seconds = 120.f;  // game-time seconds to park in
};

}  // namespace bl
