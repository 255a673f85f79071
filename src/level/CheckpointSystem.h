#pragma once
// Marks the object that holds a level's checkpoint route; it has no work of
// its own.
#include "platform/Behaviour.h"

namespace bl {

class CheckpointSystem : public Behaviour {};

}  // namespace bl
