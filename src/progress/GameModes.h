#pragma once
// The game's modes in one table: for each, the scenes a player passes
// through, the keys its progress is stored under, how many levels it has,
// which levels a "Next" starts directly and which completions unlock one
// more, and the level chosen for this run. The level selections, the
// gameplay managers, the truck menu and the autopilots all read it; the
// per-mode class statics the scenes know (LevelSelection::Currentlevel,
// MenuManager::LevelSelectionNo, ...) are views of its chosen levels.
#include <string_view>

namespace bl {

class SettingsStore;

struct GameMode {
  // How the autopilots and the page's address name the mode.
  const char* name;

  // Scenes: the level grid ("Next" comes back through it), the showroom
  // after it ("" for none) and the gameplay scene.
  const char* levelSelectionScene;
  const char* vehicleScene;
  const char* gameplayScene;

  // Keys: the chosen level as stored ("" when only chosenLevel holds it),
  // the unlock counter (levels 0 to its value are open), the flag "Next"
  // raises for the grid ("" for none), the grid's first-visit marker, and
  // the balance a won level pays into.
  std::string_view levelKey;
  std::string_view unlockKey;
  std::string_view nextKey;
  std::string_view firstVisitKey;
  std::string_view coinsKey;

  // Levels 0 to levelCount - 1 stand in the gameplay scene.
  int levelCount;
  // "Next" starts the following level without the grid while it is at most
  // this; past it the player is left on the grid (or the menu).
  int lastDirectLevel;
  // Completing the highest open level unlocks one more, up to this level.
  int lastUnlockingLevel;

  // The level chosen on the mode's menu in this run, 0-based. Lives as long
  // as the process: no scene load resets it, and it is never stored.
  int chosenLevel = 0;

  // Completing `level` with the unlock counter at `unlocked` raises the counter.
  bool unlocks(int level, int unlocked) const { return level == unlocked && level <= lastUnlockingLevel; }
  bool startsDirectly(int level) const { return level >= 0 && level <= lastDirectLevel; }
  // As the mode's menu chooses a level: the chosen level of this run, and
  // the stored level the gameplay scene sets itself up from.
  void choose(SettingsStore& store, int level);
};

class GameModes {
 public:
  enum Id { Mode1, Mode2, Mode3, Truck, kCount };

  // The table, in the autopilot's play order.
  static GameMode table[kCount];

  static constexpr GameMode& get(Id id) { return table[id]; }
  // The mode of that name, or null.
  static GameMode* named(std::string_view name);
};

}  // namespace bl
