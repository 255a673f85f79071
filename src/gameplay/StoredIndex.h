#pragma once
// Stored indexes (a level or vehicle number kept by an older build or by
// another mode's screen) can fall outside a scene's lists; the game plays
// the nearest valid entry and says so in the log instead of faulting.
#include <cstddef>
#include <string_view>

namespace bl {

class Engine;

// `stored` moved into 0..count-1, with a log line naming `what` when it had
// to move; -1 (and a log line) when the list is empty.
int nearestValidIndex(Engine& engine, std::string_view what, int stored, size_t count);

}  // namespace bl
