#pragma once
// A level outcome of the test's own, standing in for a gameplay manager on
// a tiny scene: the level objects' reports reach it as they reach the real
// managers (first outcome standing, later ones logged), and it counts them.
#include "gameplay/LevelOutcome.h"
#include "platform/Behaviour.h"

namespace bl::test {

class OutcomeProbe : public Behaviour, public LevelOutcome {
 public:
  OutcomeProbe() : LevelOutcome(*this, {"OutcomeProbe", "complete", "fail"}) {}

  float clock = -1.f;   // what secondsLeft() answers
  int completions = 0;  // reports that counted
  int failures = 0;

  void awake() override { serve(); }
  float secondsLeft() const override { return clock; }
  // A revive, as the level play managers offer it.
  bool revive() { return reopen("revive"); }

 protected:
  void onComplete() override { ++completions; }
  void onFail() override { ++failures; }
};

}  // namespace bl::test
