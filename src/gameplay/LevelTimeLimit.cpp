// The time limit of one level, put on the countdown when that level plays.
#include "gameplay/LevelTimeLimit.h"

#include "platform/Reflect.h"

namespace bl {

BL_REGISTER_CLASS(LevelTimeLimit, [](auto& c) { c.field("seconds", &LevelTimeLimit::seconds); });

}  // namespace bl
