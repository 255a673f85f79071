// The one place where a level's first outcome is kept and later reports are
// turned away, and where level objects find the manager of their scene.
#include "gameplay/LevelOutcome.h"

#include <algorithm>
#include <vector>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Object.h"

namespace bl {

namespace {
// Every manager alive, in the order they were made. A handful at most: one
// per loaded gameplay scene, and each engine loads one scene at a time.
// Never freed, so a manager that outlives the program's static objects can
// still take itself off.
std::vector<LevelOutcome*>& managers() {
  static auto* list = new std::vector<LevelOutcome*>;
  return *list;
}
}  // namespace

LevelOutcome::LevelOutcome(Component& owner, Names names) : owner_(owner), names_(names) { managers().push_back(this); }

LevelOutcome::~LevelOutcome() { std::erase(managers(), this); }

void LevelOutcome::serve() { serving_ = true; }

LevelOutcome* LevelOutcome::of(const Scene* scene) {
  if (!scene) return nullptr;
  for (LevelOutcome* m : managers())
    if (m->serving_ && m->owner_.alive() && m->owner_.object().scene() == scene) return m;
  return nullptr;
}

LevelOutcome* LevelOutcome::of(const Object& reporter) { return of(reporter.scene()); }

void LevelOutcome::complete() {
  if (over()) return ignored(names_.complete);
  outcome_ = Outcome::Completed;
  onComplete();
}

void LevelOutcome::fail() {
  if (over()) return ignored(names_.fail);
  outcome_ = Outcome::Failed;
  onFail();
}

bool LevelOutcome::reopen(const char* revive) {
  if (!failed()) {
    owner_.engine().log(std::string(names_.manager) + ": " + revive + " ignored, the " + names_.played +
                        " has not failed");
    return false;
  }
  outcome_ = Outcome::None;
  return true;
}

void LevelOutcome::ignored(const char* report) const {
  owner_.engine().log(std::string(names_.manager) + ": " + report + " ignored, the " + names_.played + " is already " +
                      (completed() ? names_.won : "failed"));
}

}  // namespace bl
