#include "app/bot/Autoplay.h"

#include <cstdio>
#include <ostream>

#include "app/ButtonFinder.h"
#include "app/GameApp.h"
#include "app/HeadlessRunner.h"
#include "app/bot/Autopilot.h"
#include "app/bot/LevelReading.h"
#include "frontend/LevelSelection.h"
#include "frontend/levelSelection2.h"
#include "frontend/levelSelection3.h"
#include "gameplay/GP_Manager.h"
#include "gameplay/GameManager.h"
#include "gameplay/GameManager22.h"
#include "gameplay/GameManger2.h"
#include "gameplay/MenuManager.h"
#include "gameplay/MissionClock.h"
#include "gameplay/Timer.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/VehicleController.h"

namespace bl {

// What the bot needs to know of one game mode.
struct AutoplayMode {
  const char* name;
  const char* scene;
  // Stores the level as the mode's level selection does before it loads
  // the gameplay scene.
  void (*choose)(SettingsStore& store, int level);
  int (*levelCount)();           // levels in the loaded scene
  int (*outcome)();              // 1 won, -1 failed, 0 still playing
  float (*secondsLeft)(Scene&);  // -1 for none
  const char* coinKey;
  const char* unlockKey;         // "" for none
  std::vector<const char*> startButtons;  // pressed in order once each is shown
  Autopilot::Goal goal;
};

namespace {

int parkingOutcome(LevelPlayManager* m) {
  if (!m) return 0;
  switch (m->outcome()) {
    case LevelPlayManager::Outcome::Completed: return 1;
    case LevelPlayManager::Outcome::Failed: return -1;
    default: return 0;
  }
}

float countdown(Scene&) { return Timer::Instance ? Timer::Instance->totalTimeSec : -1.f; }

const AutoplayMode kModes[] = {
    {"1", "GamePlay",
     [](SettingsStore& s, int level) {
       s.setInt("LevelIndex", level);
       LevelSelection::Currentlevel = level;
     },
     [] { return GameManager::Instance ? static_cast<int>(GameManager::Instance->Levels.size()) : 0; },
     [] { return parkingOutcome(GameManager::Instance.get()); }, countdown, "TotalCoins", "MaxPlayed", {"OkObj"},
     Autopilot::Goal::Park},
    {"2", "GamePlay2",
     [](SettingsStore& s, int level) {
       s.setInt("LevelIndex2", level);
       levelSelection2::Currentlevel2 = level;
     },
     [] { return GameManger2::Instance2 ? static_cast<int>(GameManger2::Instance2->Levels.size()) : 0; },
     [] { return parkingOutcome(GameManger2::Instance2.get()); }, countdown, "TotalCoins", "MaxPlayed2", {"OkObj"},
     Autopilot::Goal::Park},
    {"3", "GamePlay_Torvane",
     [](SettingsStore& s, int level) {
       s.setInt("LevelIndex3", level);
       levelSelection3::Currentlevel3 = level;
     },
     [] { return GP_Manager::Instance ? static_cast<int>(GP_Manager::Instance->Total_Points.size()) : 0; },
     [] {
       if (!GP_Manager::Instance) return 0;
       return GP_Manager::Instance->completed() ? 1 : GP_Manager::Instance->failed() ? -1 : 0;
     },
     [](Scene&) { return -1.f; }, "TotalCoins", "MaxPlayed3", {"startGame"}, Autopilot::Goal::Finish},
    {"truck", "TruckMission", [](SettingsStore&, int level) { MenuManager::LevelSelectionNo = level; },
     [] { return GameManager22::Inst ? static_cast<int>(GameManager22::Inst->Levels.size()) : 0; },
     [] {
       if (!GameManager22::Inst) return 0;
       return GameManager22::Inst->won() ? 1 : GameManager22::Inst->lost() ? -1 : 0;
     },
     [](Scene& scene) {
       auto* clock = scene.findComponent<MissionClock>();
       return clock ? clock->secondsLeft : -1.f;
     },
     "score", "LevelsUnlocked", {"Skip", "offbutton"}, Autopilot::Goal::Stop},
};

const AutoplayMode* modeNamed(const std::string& name) {
  for (const auto& m : kModes)
    if (name == m.name) return &m;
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
    for (const auto& m : kModes) out.push_back(m.name);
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
  mode.choose(engine.settings(), level);
  runner_.holdDriving(DrivingInput{});
  if (!engine.loadSceneNow(mode.scene, &why)) return false;
  return true;
}

int Autoplay::levelCount(const std::string& name) {
  const AutoplayMode* mode = modeNamed(name);
  std::string why;
  if (!mode || !load(*mode, 0, why)) return 0;
  runner_.runFrames(1);
  return mode->levelCount();
}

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
  r.outcome = "failed";
  const AutoplayMode* mode = modeNamed(name);
  if (!mode) {
    why = "no game mode '" + name + "'";
    return r;
  }
  if (!load(*mode, level, why)) return r;
  runner_.runFrames(1);
  if (level < 0 || level >= mode->levelCount()) {
    why = "no level " + std::to_string(level);
    return r;
  }
  for (const char* button : mode->startButtons)
    if (!pressWhenShown(button, why)) return r;
  r = finish(name, why);
  r.level = level;
  return r;
}

Autoplay::Result Autoplay::finish(const std::string& name, std::string& why) {
  Result r;
  r.mode = name;
  r.outcome = "failed";
  const AutoplayMode* mode = modeNamed(name);
  Engine& engine = runner_.engine();
  if (!mode || !engine.activeScene() || engine.activeSceneName() != mode->scene) {
    why = "the scene of mode '" + name + "' is not running";
    return r;
  }
  SettingsStore& store = engine.settings();
  const int32_t coinsBefore = store.getInt(mode->coinKey, 0);
  Scene& scene = *engine.activeScene();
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

  const float limit = mode->secondsLeft(scene);
  const float budget = (limit > 0.f ? limit + kGraceSeconds : kNoLimitSeconds);
  const float dt = 1.f / static_cast<float>(runner_.fps());
  int outcome = 0;
  while ((outcome = mode->outcome()) == 0 && r.seconds < budget && engine.activeScene() == &scene) {
    runner_.holdDriving(pilot.drive(dt));
    runner_.runFrames(1);
    r.seconds += dt;
  }
  runner_.holdDriving(DrivingInput{});
  r.won = outcome > 0;
  r.outcome = outcome > 0 ? "won" : outcome < 0 ? "failed" : "timeout";
  if (engine.activeScene() == &scene) r.secondsLeft = mode->secondsLeft(scene);
  r.coins = store.getInt(mode->coinKey, 0) - coinsBefore;
  if (*mode->unlockKey) r.unlocked = store.getInt(mode->unlockKey, 0);
  if (!r.won && why.empty())
    why = outcome < 0 ? "the game failed the level" : "not won within " + number(budget) + " s of driving";
  return r;
}

int Autoplay::run(const std::vector<std::string>& wanted, std::ostream& out) {
  const std::vector<std::string>& names = wanted.empty() ? modes() : wanted;
  int played = 0, won = 0;
  for (const std::string& name : names) {
    const int count = levelCount(name);
    if (count == 0) out << "autoplay: mode " << name << " has no levels\n";
    for (int level = 0; level < count; ++level) {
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
  return played > 0 && won == played ? 0 : 1;
}

}  // namespace bl
