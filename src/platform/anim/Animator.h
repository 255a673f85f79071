#pragma once
// An animation state machine: states playing keyframed clips (local
// transforms and active flags), transitions on boolean parameters, events at
// clip times that call named operations. While disabled it holds still;
// enabling it plays from the current state. The AnimationSystem advances it
// by scaled time after the behaviours' update.
//
// A transition leaves its state ("from", or any state) once all its
// conditions hold and, when it has an exit time, the state's normalized time
// has reached it; the new state starts at time 0. At most one transition
// is taken per frame.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/anim/AnimationClip.h"

namespace bl {

class Animator : public Component {
 public:
  struct State {
    std::string name;
    std::string clip;  // a clip name
    float speed = 1.f;
  };
  struct Condition {
    std::string parameter;
    bool value = true;
  };
  struct Transition {
    std::string from;  // a state name; "*" for any state
    std::string to;
    std::vector<Condition> conditions;
    float exitTime = -1.f;  // normalized time; < 0 for none
  };

  // What the scene fills (or code, before the animator is created).
  std::vector<std::pair<std::string, bool>> parameters;
  std::vector<AnimationClip> clips;
  std::vector<State> states;
  std::vector<Transition> transitions;
  std::string defaultState;  // "" for the first state

  void setBool(std::string_view parameter, bool value);
  bool getBool(std::string_view parameter) const;

  // Normalized time of the current state of layer 0: 1 is one full play. A
  // clip played once stays at 1 from its end; a looping one counts on.
  float normalizedTime() const;
  const std::string& currentState() const;
  // False once a non-looping state has played to its end (or while disabled).
  bool isPlaying() const;
  // Jumps to a state by name, from its start. False for an unknown name.
  bool play(std::string_view state);
  void Play(std::string state) { play(state); }

  // Links names to clips, states and parameters and enters the default
  // state. Runs on creation; code that fills the fields after adding the
  // component calls it again. False (and a log line) on a broken name.
  bool rebuild();

  // One frame of `dt` scaled seconds: transitions, time, pose, events.
  void advance(float dt);

  // Checks that every name refers to something that exists.
  std::string validate() const override;

 protected:
  void onCreated() override;
  void onEnabled() override;
  void onDisabled() override;

 private:
  struct Links {
    std::vector<int> stateClip;                                 // clip index per state
    std::vector<int> transitionFrom, transitionTo;              // state indexes; -1 for any
    std::vector<std::vector<std::pair<int, bool>>> conditions;  // parameter index, value
    int initial = -1;
    std::string error;
  };
  Links link() const;
  void resolveTargets();
  void enter(int state);
  bool takeTransition();
  void fireEvents(const AnimationClip& clip, double from, double to, bool includeFrom);
  bool runEvent(const AnimationEvent& e);
  float normalizedOf(double time) const;

  Links links_;
  int state_ = -1;
  double time_ = 0.0;  // seconds in the current state, unwrapped for loops
  bool fresh_ = true;  // the state has not been advanced since it was entered
};

}  // namespace bl
