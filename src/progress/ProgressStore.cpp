// The game's access to the settings store: key names and composed keys.
#include "progress/ProgressStore.h"

#include <limits>

#include "platform/Engine.h"
#include "platform/SettingsStore.h"

namespace bl {

// Index 3 gives "IsCar3Purchased". Stored purchases are found by this exact spelling, so changing
// it would make owned cars read as not owned.
std::string ProgressStore::carPurchasedKey(int index) { return "IsCar" + std::to_string(index) + "Purchased"; }

std::string ProgressStore::tractorUnlockKey(std::string_view tractorName) {
  return std::string(tractorName) + "IsUnlock";
}

// Keeps a reference to the engine's settings, so this object must not be used after the engine is
// gone.
ProgressStore::ProgressStore(Engine& engine) : store_(engine.settings()) {}

int32_t ProgressStore::read(std::string_view key, int32_t defaultValue) const {
  return store_.getInt(key, defaultValue);
}

void ProgressStore::write(std::string_view key, int32_t value) { store_.setInt(key, value); }

bool ProgressStore::has(std::string_view key) const { return store_.hasKey(key); }

void ProgressStore::flush() { store_.flush(); }

void ProgressStore::writeAndFlush(std::string_view key, int32_t value) {
  store_.setInt(key, value);
  store_.flush();
}

bool ProgressStore::writeIfMissing(std::string_view key, int32_t value) {
  // Tests presence, not value: a stored 0 counts as set and is kept.
  if (store_.hasKey(key)) return false;
  store_.setInt(key, value);
  return true;
}

// Works in 64 bits so the sum of a 32-bit balance and a 32-bit amount, even a negated one, can't
// overflow before it is limited. Adding 10 to 2147483647 keeps 2147483647.
int32_t ProgressStore::add(std::string_view key, int64_t delta, std::string& note) {
  constexpr int64_t kLargest = std::numeric_limits<int32_t>::max(), kSmallest = std::numeric_limits<int32_t>::min();
  const int32_t before = read(key, 0);
  const int64_t sum = int64_t{before} + delta;
  const int32_t kept = static_cast<int32_t>(sum > kLargest ? kLargest : sum < kSmallest ? kSmallest : sum);
  // The note is left untouched when the sum fits, so callers pass an empty string and test whether
  // it was filled.
  if (kept != sum)
    note = "\"" + std::string(key) + "\" " + std::to_string(before) + (delta < 0 ? " - " : " + ") +
           std::to_string(delta < 0 ? -delta : delta) + " passes the " + (sum > kLargest ? "largest" : "smallest") +
           " value; kept at " + std::to_string(kept);
  write(key, kept);
  return kept;
}

}  // namespace bl
