// A stored "CarIndex" outside the list plays (and shows) the free vehicle 0.
#include "progress/StoredCar.h"

#include <string>

#include "platform/Engine.h"
#include "progress/ProgressStore.h"

namespace bl {

int storedCarIndex(Engine& engine, std::string_view who, size_t cars) {
  const int32_t stored = ProgressStore(engine).read(ProgressStore::kCarIndex, 0);
  if (cars == 0) {
    engine.log("error: " + std::string(who) + ": no vehicles for CarIndex " + std::to_string(stored));
    return -1;
  }
  if (stored >= 0 && static_cast<size_t>(stored) < cars) return stored;
  engine.log(std::string(who) + ": stored CarIndex " + std::to_string(stored) + " is none of the " +
             std::to_string(cars) + " vehicles here; vehicle 0 instead");
  return 0;
}

}  // namespace bl
