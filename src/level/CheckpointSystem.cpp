// Marks the object that holds a level's checkpoint route.
#include "level/CheckpointSystem.h"

namespace bl {

BL_REGISTER_CLASS(CheckpointSystem, [](auto&) {});

}  // namespace bl
