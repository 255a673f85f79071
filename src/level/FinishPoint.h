#pragma once
// Marks a finish point of a mode-3 level; it has no work of its own.
#include "platform/Behaviour.h"

namespace bl {

class FinishPoint : public Behaviour {};

}  // namespace bl
