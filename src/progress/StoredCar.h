#pragma once
// The one rule for a stored "CarIndex" that is no vehicle of the list at
// hand (the key is shared by the three modes' showrooms and gameplay
// scenes, and an older build may have left any number): vehicle 0, the free
// one every player owns, in the showroom and on the road alike.
#include <cstddef>
#include <string_view>

namespace bl {

class Engine;

// The stored "CarIndex" when it is a vehicle number of a list of `cars`;
// else 0 with a log line naming `who`. -1 (logged) when the list is empty.
int storedCarIndex(Engine& engine, std::string_view who, size_t cars);

}  // namespace bl
