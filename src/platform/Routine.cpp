#include "platform/Routine.h"

namespace bl {

// The scheduler catches it around resume(), logs it and drops the routine.
void Routine::promise_type::unhandled_exception() { throw; }

}  // namespace bl
