/*
 * Plays levels unattended and reports how each ended. run() goes through the modes and their
 * levels; play() does one level by writing the choice to the settings, loading the gameplay scene
 * and pressing the start buttons, then hands over to finish(), which drives frame by frame until
 * the level is over, its scene is gone or the time budget is spent. The driving input is reset
 * before a load and after a drive. Failures come back as a Result, with the reason in `why`.
 */
#include "app/bot/Autoplay.h"

#include <cstdio>
#include <ostream>

#include "app/ButtonFinder.h"
#include "app/GameApp.h"
#include "app/HeadlessRunner.h"
#include "app/bot/Autopilot.h"
#include "app/bot/LevelReading.h"
#include "gameplay/LevelOutcome.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/VehicleController.h"
#include "progress/GameModes.h"

namespace bl {

// How the bot plays one game mode: the mode's row of the game-mode table,
// the buttons between the loaded scene and driving, and where it drives to.
struct AutoplayMode {
  GameModes::Id id;
  std::vector<const char*> startButtons;  // pressed in order once each is shown
  Autopilot::Goal goal;

  GameMode& game() const { return GameModes::get(id); }
};

namespace {

// The order here is the order of modes(), and so the order in which run() plays when no modes are
// asked for.
const AutoplayMode kModes[] = {
    {GameModes::Mode1, {"OkObj"}, Autopilot::Goal::Park},
    {GameModes::Mode2, {"OkObj"}, Autopilot::Goal::Park},
    {GameModes::Mode3, {"startGame"}, Autopilot::Goal::Finish},
    {GameModes::Truck, {"Skip", "offbutton"}, Autopilot::Goal::Stop},
};

const AutoplayMode* modeNamed(const std::string& name) {
  for (const auto& m : kModes)
    if (name == m.game().name) return &m;
  return nullptr;
}

std::string number(float v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(v));
  return buffer;
}

}  // namespace

const std::vector<std::string>& Autoplay::modes() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const auto& m : kModes) out.push_back(m.game().name);
    return out;
  }();
  return names;
}

bool Autoplay::knownMode(const std::string& name) { return modeNamed(name) != nullptr; }

std::string Autoplay::line(const Result& r) {
  std::string s = "autoplay: mode " + r.mode + " level " + std::to_string(r.level) + " " + r.outcome;
  s += " seconds_left " + (r.secondsLeft < 0.f ? std::string("-") : number(r.secondsLeft));
  s += " coins " + std::to_string(r.coins);
  s += " unlocked " + (r.unlocked < 0 ? std::string("-") : std::to_string(r.unlocked));
  return s;
}

bool Autoplay::load(const AutoplayMode& mode, int level, std::string& why) {
  Engine& engine = runner_.engine();
  // Comes before the load, so that the level is already chosen when the scene starts.
  mode.game().choose(engine.settings(), level);
  runner_.holdDriving(DrivingInput{});
  return engine.loadSceneNow(mode.game().gameplayScene, &why);
}

// Read from the mode's table row without loading a scene. An unknown mode gives 0, which run()
// reports as having no levels.
int Autoplay::levelCount(const std::string& name) {
  const AutoplayMode* mode = modeNamed(name);
  return mode ? mode->game().levelCount : 0;
}

// Looks once a frame for up to five game seconds, 300 tries at 60 frames a second. The frame run
// after the click lets it take effect before the caller looks for the next button.
bool Autoplay::pressWhenShown(const std::string& name, std::string& why) {
  // Panels appear a frame or a short animation after the scene starts.
  for (int frame = 0; frame < 5 * runner_.fps(); ++frame) {
    Scene* scene = runner_.engine().activeScene();
    if (Button* button = scene ? ButtonFinder::find(*scene, name, std::nullopt) : nullptr) {
      button->click();
      runner_.runFrames(1);
      return true;
    }
    runner_.runFrames(1);
  }
  why = "no button \"" + name + "\" was shown";
  return false;
}

Autoplay::Result Autoplay::play(const std::string& name, int level, std::string& why) {
  Result r;
  r.mode = name;
  r.level = level;
  // Holds for each early return below; only the Result from finish() replaces it.
  r.outcome = "failed";
  const AutoplayMode* mode = modeNamed(name);
  if (!mode) {
    why = "no game mode '" + name + "'";
    return r;
  }
  if (level < 0 || level >= mode->game().levelCount) {
    why = "no level " + std::to_string(level);
    return r;
  }
  if (!load(*mode, level, why)) return r;
  runner_.runFrames(1);
  for (const char* button : mode->startButtons)
    if (!pressWhenShown(button, why)) return r;
  r = finish(name, why);
  // finish() is not told the level and leaves 0 in its fresh Result.
  r.level = level;
  return r;
}

Autoplay::Result Autoplay::finish(const std::string& name, std::string& why) {
  Result r;
  r.mode = name;
  r.outcome = "failed";
  const AutoplayMode* mode = modeNamed(name);
  Engine& engine = runner_.engine();
  if (!mode || !engine.activeScene() || engine.activeSceneName() != mode->game().gameplayScene) {
    why = "the scene of mode '" + name + "' is not running";
    return r;
  }
  SettingsStore& store = engine.settings();
  const GameMode& game = mode->game();
  // The store holds a running total, so the level's earnings are the difference taken at the end.
  const int32_t coinsBefore = store.getInt(game.coinsKey, 0);
  Scene& scene = *engine.activeScene();
  LevelOutcome* outcome = LevelOutcome::of(&scene);
  if (!outcome) {
    why = "no gameplay manager in the scene";
    return r;
  }
  LevelReading level = readLevel(scene);
  VehicleController* kit = level.car;
  if (!kit) {
    why = "no car to drive";
    return r;
  }
  Autopilot::Route& route = level.route;
  if (route.points.empty()) {
    why = "no route and no goal in the level";
    return r;
  }
  Autopilot pilot(kit->object(), *kit, route, mode->goal);

  const float limit = outcome->secondsLeft();
  // A 60 s countdown gives 65 s, so the game can call the failure itself before the bot gives up;
  // without a countdown the budget is kNoLimitSeconds.
  const float budget = (limit > 0.f ? limit + kGraceSeconds : kNoLimitSeconds);
  const float dt = 1.f / static_cast<float>(runner_.fps());
  // The outcome belongs to the scene: it is read only while that scene runs.
  while (engine.activeScene() == &scene && !outcome->over() && r.seconds < budget) {
    runner_.holdDriving(pilot.drive(dt));
    runner_.runFrames(1);
    r.seconds += dt;
  }
  runner_.holdDriving(DrivingInput{});
  // Once another scene is active, `outcome` must not be touched: the result is then "timeout" and
  // secondsLeft stays -1. Coins and unlocks are still read, as they come from the settings store.
  const bool running = engine.activeScene() == &scene;
  r.won = running && outcome->completed();
  const bool failed = running && outcome->failed();
  r.outcome = r.won ? "won" : failed ? "failed" : "timeout";
  if (running) r.secondsLeft = outcome->secondsLeft();
  r.coins = store.getInt(game.coinsKey, 0) - coinsBefore;
  if (!game.unlockKey.empty()) r.unlocked = store.getInt(game.unlockKey, 0);
  if (!r.won && why.empty())
    why = failed ? "the game failed the level" : "not won within " + number(budget) + " s of driving";
  return r;
}

int Autoplay::run(const std::vector<std::string>& wanted, std::ostream& out) {
  const std::vector<std::string>& names = wanted.empty() ? modes() : wanted;
  int played = 0, won = 0;
  for (const std::string& name : names) {
    const int count = levelCount(name);
    if (count == 0) out << "autoplay: mode " << name << " has no levels\n";
    for (int level = 0; level < count; ++level) {
      // Fresh for each level, since finish() writes its closing reason only into an empty string.
      std::string why;
      Result r = play(name, level, why);
      ++played;
      if (r.won) ++won;
      out << line(r);
      if (!r.won) out << " (" << why << ")";
      out << '\n' << std::flush;
    }
  }
  out << "autoplay: " << played << " levels, " << won << " won, " << played - won << " failed\n";
  runner_.app().shutdown();
  // Playing nothing at all, as when only unknown modes are asked for, also gives 1.
  return played > 0 && won == played ? 0 : 1;
}

}  // namespace bl
