#pragma once
// The game's progress: integer values under string keys in the engine's
// settings store, the only state that survives a restart. This is the one
// table of key names; every behaviour that touches progress uses these
// constants so a key is never misspelt in one place.
//
// The store itself never corrects a value: a negative balance or a level
// index past the grid is the reader's business. Sums written through add()
// stop at the ends of the 32-bit range instead of wrapping round.
#include <cstdint>
#include <string>
#include <string_view>

namespace bl {

class Engine;
class SettingsStore;

class ProgressStore {
 public:
  // Keys shared by the three game modes.
  static constexpr std::string_view kTotalCoins = "TotalCoins";  // coin balance, no floor
  static constexpr std::string_view kIsSoundOn = "IsSoundOn";    // 1 on, 0 off
  static constexpr std::string_view kControlIndex = "ControlIndex";
  static constexpr std::string_view kCarIndex = "CarIndex";
  static constexpr std::string_view kAdsOn = "AdsOn";  // written by "NoAds", read by nobody

  // Mode 1, mode 2 (suffix 2) and mode 3.
  static constexpr std::string_view kLevelIndex = "LevelIndex";
  static constexpr std::string_view kMaxPlayed = "MaxPlayed";
  static constexpr std::string_view kIsNext = "IsNext";
  static constexpr std::string_view kLevelIndex2 = "LevelIndex2";
  static constexpr std::string_view kMaxPlayed2 = "MaxPlayed2";
  static constexpr std::string_view kIsNext2 = "IsNext2";
  static constexpr std::string_view kLevelIndex3 = "LevelIndex3";
  static constexpr std::string_view kMaxPlayed3 = "MaxPlayed3";
  static constexpr std::string_view kNextLevel = "Next_Level";  // mode 3 and the tractor menu

  // First-visit markers of the three level selection screens (never read).
  static constexpr std::string_view kFirstVisit = "abcd";
  static constexpr std::string_view kFirstVisit2 = "abcd2";
  static constexpr std::string_view kFirstVisit3 = "abcd3";

  // Tractor front end.
  static constexpr std::string_view kTractorLevels1 = "level1";
  static constexpr std::string_view kTractorLevels2 = "level2";
  static constexpr std::string_view kTractorLevels3 = "level3";
  static constexpr std::string_view kPoints = "Points";
  static constexpr std::string_view kTractorLevel = "level";
  static constexpr std::string_view kCarno = "Carno";
  static constexpr std::string_view kTractorNo = "TractorNo";

  // Truck mission.
  static constexpr std::string_view kLevelsUnlocked = "LevelsUnlocked";
  static constexpr std::string_view kCarselection = "carselection";
  static constexpr std::string_view kScore = "score";
  static constexpr std::string_view kControl = "Control";

  // "IsCar" + index + "Purchased": ownership of a vehicle of the three modes.
  static std::string carPurchasedKey(int index);
  // Tractor object name + "IsUnlock": ownership of a tractor.
  static std::string tractorUnlockKey(std::string_view tractorName);

  explicit ProgressStore(SettingsStore& store) : store_(store) {}
  explicit ProgressStore(Engine& engine);

  // An absent key reads as `defaultValue` and is not created.
  int32_t read(std::string_view key, int32_t defaultValue = 0) const;
  void write(std::string_view key, int32_t value);
  bool has(std::string_view key) const;
  // Makes pending writes durable now; other writes reach the disk at the end
  // of the frame.
  void flush();
  // Writes `value` and flushes: the writes the game must not lose even if it
  // is killed within the frame.
  void writeAndFlush(std::string_view key, int32_t value);
  // Writes `value` only when the key is absent; true when it wrote.
  bool writeIfMissing(std::string_view key, int32_t value);
  // Adds `delta` to the value under `key` (absent reads 0) and writes the
  // sum, kept within the 32-bit range: a balance never wraps round from
  // the largest value to the smallest or back. Returns the value written;
  // `note` gets a line for the log when the sum had to stop at an end.
  int32_t add(std::string_view key, int64_t delta, std::string& note);

 private:
  SettingsStore& store_;
};

}  // namespace bl
