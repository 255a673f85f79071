#pragma once
// How a level ends: its objects (the parking bay, the car's damage, the
// countdown, the mode-3 hurdles and finish, the truck's bay and clock)
// report complete or fail to the manager running the level, through this
// interface, and the autopilots read the outcome so far and the seconds
// left. The first outcome of a play stands: a later report, of either kind,
// is logged and changes nothing. Each gameplay manager (GameManager,
// GameManger2, GP_Manager, GameManager22) implements it.
#include <string>

namespace bl {

class Component;
class Object;
class Scene;

class LevelOutcome {
 public:
  enum class Outcome { None, Completed, Failed };

  // The outcome of the level running in `scene`: the manager that serves
  // in it (the first one, should there be several). Null for a scene
  // without one, such as a menu.
  static LevelOutcome* of(const Scene* scene);
  // The outcome the level object `reporter` reports to: its own scene's.
  static LevelOutcome* of(const Object& reporter);

  // The reports. Only the first of a play counts.
  void complete();
  void fail();

  Outcome outcome() const { return outcome_; }
  bool completed() const { return outcome_ == Outcome::Completed; }
  bool failed() const { return outcome_ == Outcome::Failed; }
  bool over() const { return outcome_ != Outcome::None; }

  // Seconds left on the level's clock, in game time; negative for a level
  // without one.
  virtual float secondsLeft() const { return -1.f; }

  // How log lines name the manager and its two reports
  // ("GameManager", "OnLevelComplete", "OnLevelFailed"), what is played and
  // its won state ("the level is already completed", "the mission is
  // already won").
  struct Names {
    const char* manager;
    const char* complete;
    const char* fail;
    const char* played = "level";
    const char* won = "completed";
  };

 protected:
  // `owner` is the manager component itself.
  LevelOutcome(Component& owner, Names names);
  ~LevelOutcome();
  LevelOutcome(const LevelOutcome&) = delete;
  LevelOutcome& operator=(const LevelOutcome&) = delete;

  // Called once the manager's object is in its scene (when it claims its
  // class-level instance): from then on that scene's reports reach it.
  void serve();
  // A revive: a failed level is back in play and can end again. Logs and
  // returns false when the level had not failed (`revive` names the
  // operation for the log line).
  bool reopen(const char* revive);

  // The manager's own end-of-level work, run once, for the first report.
  virtual void onComplete() = 0;
  virtual void onFail() = 0;

 private:
  void ignored(const char* report) const;

  Component& owner_;
  Names names_;
  Outcome outcome_ = Outcome::None;
  bool serving_ = false;
};

}  // namespace bl
