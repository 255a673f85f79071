// Stored indexes outside a scene's lists fall back to the nearest valid entry.
#include "gameplay/StoredIndex.h"

#include <string>

#include "platform/Engine.h"

namespace bl {

int nearestValidIndex(Engine& engine, std::string_view what, int stored, size_t count) {
  if (count == 0) {
    engine.log("error: " + std::string(what) + " " + std::to_string(stored) + ": the scene has no entries");
    return -1;
  }
  const int last = static_cast<int>(count) - 1;
  int index = stored < 0 ? 0 : stored > last ? last : stored;
  if (index != stored)
    engine.log(std::string(what) + " " + std::to_string(stored) + " is outside the scene's 0.." + std::to_string(last) +
               ": playing " + std::to_string(index));
  return index;
}

}  // namespace bl
