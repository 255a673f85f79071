// Marks a finish point of a mode-3 level.
#include "level/FinishPoint.h"

namespace bl {

BL_REGISTER_CLASS(FinishPoint, [](auto&) {});

}  // namespace bl
