// The game's access to the settings store: key names and composed keys.
#include "progress/ProgressStore.h"

#include "platform/Engine.h"
#include "platform/SettingsStore.h"

namespace bl {

std::string ProgressStore::carPurchasedKey(int index) { return "IsCar" + std::to_string(index) + "Purchased"; }

std::string ProgressStore::tractorUnlockKey(std::string_view tractorName) {
  return std::string(tractorName) + "IsUnlock";
}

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
  if (store_.hasKey(key)) return false;
  store_.setInt(key, value);
  return true;
}

}  // namespace bl
