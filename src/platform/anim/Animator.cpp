// Animation state machines: boolean parameters pick the state, the state's
// clip poses the objects, and clip events call named operations on the
// animator's object.
#include "platform/anim/Animator.h"

#include <cmath>

#include "platform/Behaviour.h"
#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/Reflect.h"
#include "platform/anim/AnimationSystem.h"

namespace bl {

namespace {

// Works on anything with a `name` member, here clips and states. On duplicate names the first one
// wins, and -1 means not found, so callers must test the result before using it as an index.
template <class T>
int indexByName(const std::vector<T>& items, std::string_view name) {
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].name == name) return static_cast<int>(i);
  return -1;
}

int parameterIndex(const std::vector<std::pair<std::string, bool>>& ps, std::string_view name) {
  for (size_t i = 0; i < ps.size(); ++i)
    if (ps[i].first == name) return static_cast<int>(i);
  return -1;
}

// currentState() returns a reference, so the "no state" answer needs a string that outlives the
// call.
const std::string kNoState;

}  // namespace

// Turns the names in states and transitions into indexes, so that per-frame work compares integers
// instead of strings. It is const and returns its result, which lets validate() run it without
// disturbing a playing animator. The walk goes on after a fault, so of several faults the last one
// found is the one reported.
Animator::Links Animator::link() const {
  Links l;
  for (auto& s : states) {
    int clip = indexByName(clips, s.clip);
    if (clip < 0) l.error = "state \"" + s.name + "\" plays the unknown clip \"" + s.clip + "\"";
    if (!std::isfinite(s.speed)) l.error = "state \"" + s.name + "\": speed must be a number";
    // Pushed even when the clip is unknown, to keep stateClip parallel to states: entry i belongs
    // to state i. The transition lists below keep the same rule.
    l.stateClip.push_back(clip);
  }
  for (auto& t : transitions) {
    // "*" and an unknown name both give -1 here, which is why the check below looks at the text
    // again before calling it an error.
    int from = t.from == "*" ? -1 : indexByName(states, t.from);
    int to = indexByName(states, t.to);
    if (t.from != "*" && from < 0) l.error = "a transition leaves the unknown state \"" + t.from + "\"";
    if (to < 0) l.error = "a transition enters the unknown state \"" + t.to + "\"";
    std::vector<std::pair<int, bool>> conds;
    for (auto& c : t.conditions) {
      int p = parameterIndex(parameters, c.parameter);
      if (p < 0) l.error = "a transition tests the unknown parameter \"" + c.parameter + "\"";
      conds.emplace_back(p, c.value);
    }
    // With no conditions and no exit time nothing would hold the transition back, and
    // takeTransition() would take it on the first frame in its state.
    if (conds.empty() && t.exitTime < 0.f)
      l.error = "the transition " + t.from + " -> " + t.to + " needs a condition or an exit time";
    l.transitionFrom.push_back(from);
    l.transitionTo.push_back(to);
    l.conditions.push_back(std::move(conds));
  }
  // No states at all is not an error: initial stays -1, rebuild() enters nothing and advance()
  // returns at once.
  if (!states.empty()) {
    l.initial = defaultState.empty() ? 0 : indexByName(states, defaultState);
    if (l.initial < 0) l.error = "defaultState names the unknown state \"" + defaultState + "\"";
  }
  return l;
}

// Checks the names first, then the curve paths, which link() does not look at because they depend
// on the objects below this one. The result is the first bad path, or an empty string when all is
// well.
std::string Animator::validate() const {
  std::string err = link().error;
  if (!err.empty()) return err;
  for (auto& clip : clips)
    for (auto& c : clip.curves)
      if (!c.path.empty() && !object().findDescendant(c.path))
        return "clip \"" + clip.name + "\" animates \"" + c.path + "\", which is not below " + object().name();
  return {};
}

// Runs only as part of rebuild(), so a curve keeps the target found then. Code that changes clips
// or the objects below has to call rebuild() to have paths looked up again.
void Animator::resolveTargets() {
  for (auto& clip : clips)
    for (auto& c : clip.curves) c.target = Ref<Object>(c.path.empty() ? &object() : object().findDescendant(c.path));
}

void Animator::onCreated() { rebuild(); }

bool Animator::rebuild() {
  links_ = link();
  // Cleared before the error check, so a failed rebuild leaves the animator without a state;
  // advance(), currentState() and isPlaying() all test for that.
  state_ = -1;
  if (!links_.error.empty()) {
    // Scene files with such a fault were refused before this; code-built
    // animators hold still and say why.
    engine().log("animator on " + object().path() + ": " + links_.error);
    // Dropping the half-filled links leaves stateClip empty, which is how play() knows to refuse
    // after a failed rebuild.
    links_ = Links{};
    return false;
  }
  resolveTargets();
  // Entering also poses the targets at time 0, so the objects take the default state's first pose
  // before any frame has advanced.
  if (links_.initial >= 0) enter(links_.initial);
  return true;
}

// Only enabled animators are in the system's list, so a disabled one is not advanced and keeps its
// state and time until it is enabled again.
void Animator::onEnabled() { engine().system<AnimationSystem>().added(*this); }
void Animator::onDisabled() { engine().system<AnimationSystem>().removed(*this); }

// Only stores the value; transitions are tested in the next advance(). The value stays until it is
// set again, as taking a transition does not reset it.
void Animator::setBool(std::string_view parameter, bool value) {
  int p = parameterIndex(parameters, parameter);
  if (p < 0) {
    engine().log("animator on " + object().path() + " has no parameter \"" + std::string(parameter) + "\"");
    return;
  }
  parameters[p].second = value;
}

// An unknown parameter reads as false without a log line, unlike in setBool().
bool Animator::getBool(std::string_view parameter) const {
  int p = parameterIndex(parameters, parameter);
  return p >= 0 && parameters[p].second;
}

const std::string& Animator::currentState() const { return state_ >= 0 ? states[state_].name : kNoState; }

// Needs a current state and a clip length above 0. At 3 seconds into a 2 second clip the result is
// 1.5 when it loops and 1 when it does not.
float Animator::normalizedOf(double time) const {
  const AnimationClip& clip = clips[links_.stateClip[state_]];
  double n = time / clip.length;
  return static_cast<float>(clip.loop ? n : std::min(n, 1.0));
}

float Animator::normalizedTime() const { return state_ >= 0 ? normalizedOf(time_) : 0.f; }

bool Animator::isPlaying() const {
  if (state_ < 0 || !isActiveAndEnabled()) return false;
  return clips[links_.stateClip[state_]].loop || normalizedTime() < 1.f;
}

// Ignores transitions and their conditions. Naming the current state restarts it from time 0.
bool Animator::play(std::string_view state) {
  int s = indexByName(states, state);
  if (s < 0 || links_.stateClip.empty()) return false;
  enter(s);
  return true;
}

// The one place where a state begins, shared by rebuild(), play() and takeTransition(). The index
// must be valid and the links built. The fresh flag makes the next advance() include events that
// sit exactly at time 0.
void Animator::enter(int state) {
  state_ = state;
  time_ = 0.0;
  fresh_ = true;
  clips[links_.stateClip[state_]].sample(0.f);
}

// Tries the transitions in their declared order and takes the first that passes, so order is
// priority. Exit times are compared with the time reached by the previous frame, because advance()
// calls this before it moves time on.
bool Animator::takeTransition() {
  for (size_t i = 0; i < transitions.size(); ++i) {
    // -1 in from stands for any state. A transition that names its own state as both ends does
    // pass this test and restarts it.
    int from = links_.transitionFrom[i], to = links_.transitionTo[i];
    // An any-state transition never restarts the state it leads to.
    if (from >= 0 ? from != state_ : to == state_) continue;
    bool hold = true;
    for (auto& [p, value] : links_.conditions[i]) hold = hold && parameters[p].second == value;
    if (!hold) continue;
    // For a looping clip normalized time keeps counting, so an exit time of 1.5 waits until the
    // middle of the second lap. For a clip played once it stops at 1.
    if (transitions[i].exitTime >= 0.f && normalizedTime() < transitions[i].exitTime) continue;
    enter(to);
    return true;
  }
  return false;
}

// Calls the operation on every behaviour of the object whose class has it, so several may answer
// one event. Returns false when the animator can no longer go on, which tells fireEvents() to drop
// the rest.
bool Animator::runEvent(const AnimationEvent& e) {
  bool found = false;
  // The components list may not change under us: adding components is a
  // loader and code-setup affair, not something an operation does mid-frame.
  for (auto& c : object().components()) {
    if (!c->classInfo().findOp(e.op)) continue;
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
      found = true;
      b->call(e.op, e.arg);
    }
  }
  if (!found) engine().log("animation event \"" + e.op + "\" on " + object().path() + ": no behaviour has it");
  // The operation may have switched this animator or its object off.
  return alive() && isActiveAndEnabled();
}

// Fires the events after `from` up to and including `to`. Leaving out `from` keeps an event on the
// border of two frames from firing twice; includeFrom lifts that for the first frame of a state.
// Both times are unwrapped seconds in the state, so for a loop they may lie several laps in.
void Animator::fireEvents(const AnimationClip& clip, double from, double to, bool includeFrom) {
  if (clip.events.empty()) return;
  const double length = clip.length;
  if (!clip.loop) {
    for (auto& e : clip.events) {
      bool after = includeFrom ? e.time >= from : e.time > from;
      if (after && e.time <= to && !runEvent(e)) return;
    }
    return;
  }
  // A frame longer than the whole loop fires each event once, not once per
  // lap, so a huge frame cannot stall the game in a storm of calls.
  if (to - from >= length) {
    for (auto& e : clip.events)
      if (!runEvent(e)) return;
    return;
  }
  // Moves the span into the lap where it starts. With length 2, from 3.5 and to 4.5, lap is 1, a
  // is 1.5 and b is 2.5: the first pass fires events after 1.5, the second those up to 0.5 of the
  // next lap.
  double lap = std::floor(from / length);
  double a = from - lap * length, b = to - lap * length;  // b may pass the end: the next lap
  for (auto& e : clip.events) {
    bool after = includeFrom ? e.time >= a : e.time > a;
    if (after && e.time <= b && !runEvent(e)) return;
  }
  if (b > length) {
    for (auto& e : clip.events)
      if (e.time <= b - length && e.time < length && !runEvent(e)) return;
  }
}

// The order matters: a transition is settled first, so the new state already receives this frame's
// dt, then time moves, the pose is set, and events run last, seeing the objects in their new pose.
void Animator::advance(float dt) {
  if (state_ < 0) return;
  // Entering a state poses its targets, and an active-flag curve may switch off the very object
  // this animator sits on.
  if (takeTransition() && (!alive() || !isActiveAndEnabled())) return;
  const AnimationClip& clip = clips[links_.stateClip[state_]];
  double from = time_;
  double step = static_cast<double>(dt) * states[state_].speed;
  if (!(step >= 0.0)) step = 0.0;  // no running backwards, no NaN
  time_ += step;
  // Stopping exactly at the end makes normalizedTime() 1, which is what isPlaying() and an exit
  // time of 1 look for.
  if (!clip.loop && time_ > clip.length) time_ = clip.length;
  // time_ itself stays unwrapped so that laps can be counted; only the sampled time wraps. At 4.5
  // seconds a 2 second loop is sampled at 0.5.
  double inClip = clip.loop ? std::fmod(time_, static_cast<double>(clip.length)) : time_;
  clip.sample(static_cast<float>(inClip));
  bool includeFrom = fresh_;
  // Cleared before the events run: an operation that calls play() sets it again through enter(),
  // and clearing it afterwards would lose the new state's events at time 0.
  fresh_ = false;
  // A state held at its end fires nothing more.
  if (time_ > from || includeFrom) fireEvents(clip, from, time_, includeFrom);
}

namespace {

// Like the other readers below, it returns an empty string on success and the reason otherwise. It
// fills a local list and moves it out at the end, so a bad value leaves the old contents
// untouched.
std::string readParameters(const Value& v, std::vector<std::pair<std::string, bool>>& out) {
  if (!v.isMap()) return codec::expected("{\"Name\": false, ...}", v);
  std::vector<std::pair<std::string, bool>> read;
  for (auto& [name, value] : v.asMap()) {
    if (!value.isBool()) return "parameter \"" + name + "\": " + codec::expected("true or false", value);
    read.emplace_back(name, value.asBool());
  }
  out = std::move(read);
  return {};
}

std::string readClips(const Value& v, std::vector<AnimationClip>& out) {
  if (!v.isMap()) return codec::expected("{\"ClipName\": {...}, ...}", v);
  std::vector<AnimationClip> read;
  for (auto& [name, value] : v.asMap()) {
    AnimationClip clip;
    std::string err = AnimationClip::fromValue(name, value, clip);
    if (!err.empty()) return "clip \"" + name + "\": " + err;
    read.push_back(std::move(clip));
  }
  out = std::move(read);
  return {};
}

std::string readStates(const Value& v, std::vector<Animator::State>& out) {
  if (!v.isArray()) return codec::expected("an array of states", v);
  std::vector<Animator::State> read;
  for (size_t i = 0; i < v.asArray().size(); ++i) {
    const Value& s = v.asArray()[i];
    std::string at = "states[" + std::to_string(i) + "]: ";
    const Value* name = s.find("name");
    const Value* clip = s.find("clip");
    if (!name || !name->isString() || name->asString().empty()) return at + "name: expected a state name";
    if (!clip || !clip->isString()) return at + "clip: expected a clip name";
    Animator::State state{name->asString(), clip->asString(), 1.f};
    // Speed is optional and stays 1 when absent. 0 is allowed and holds the state at its first
    // pose.
    if (const Value* speed = s.find("speed")) {
      if (!speed->isNumber() || !std::isfinite(speed->asNumber()) || speed->asNumber() < 0.0)
        return at + "speed: expected a number, 0 or more";
      state.speed = static_cast<float>(speed->asNumber());
    }
    for (auto& [key, value] : s.asMap()) {
      (void)value;
      // Refusing unknown keys turns a misspelt one into an error instead of a setting silently
      // left at its default.
      if (key != "name" && key != "clip" && key != "speed") return at + "unknown key \"" + key + "\"";
    }
    // Lookups by name stop at the first match, so a second state of the same name could never be
    // reached.
    for (auto& other : read)
      if (other.name == state.name) return at + "a second state named \"" + state.name + "\"";
    read.push_back(std::move(state));
  }
  out = std::move(read);
  return {};
}

// Checks only the shape of each entry. Whether the states and parameters exist is left to link(),
// which sees all the fields together.
std::string readTransitions(const Value& v, std::vector<Animator::Transition>& out) {
  if (!v.isArray()) return codec::expected("an array of transitions", v);
  std::vector<Animator::Transition> read;
  for (size_t i = 0; i < v.asArray().size(); ++i) {
    const Value& t = v.asArray()[i];
    std::string at = "transitions[" + std::to_string(i) + "]: ";
    if (!t.isMap()) return at + codec::expected("a transition object", t);
    Animator::Transition tr;
    const Value* from = t.find("from");
    const Value* to = t.find("to");
    if (!from || !from->isString()) return at + "from: expected a state name or \"*\"";
    if (!to || !to->isString()) return at + "to: expected a state name";
    tr.from = from->asString();
    tr.to = to->asString();
    if (const Value* when = t.find("when")) {
      if (!when->isMap()) return at + "when: " + codec::expected("{\"Parameter\": true, ...}", *when);
      for (auto& [p, value] : when->asMap()) {
        if (!value.isBool()) return at + "when." + p + ": " + codec::expected("true or false", value);
        tr.conditions.push_back(Animator::Condition{p, value.asBool()});
      }
    }
    // Negative values are refused because a negative exitTime means "none" inside Transition;
    // leaving the key out gives that.
    if (const Value* exit = t.find("exitTime")) {
      if (!exit->isNumber() || !std::isfinite(exit->asNumber()) || exit->asNumber() < 0.0)
        return at + "exitTime: expected a normalized time, 0 or more";
      tr.exitTime = static_cast<float>(exit->asNumber());
    }
    for (auto& [key, value] : t.asMap()) {
      (void)value;
      if (key != "from" && key != "to" && key != "when" && key != "exitTime") return at + "unknown key \"" + key + "\"";
    }
    read.push_back(std::move(tr));
  }
  out = std::move(read);
  return {};
}

// Joins a reader and the member it fills into one field setter. The cast relies on the setter
// being registered for Animator only.
template <class T>
FieldSetter setterOf(std::string (*read)(const Value&, T&), T Animator::*member) {
  return
      [read, member](Component& c, const Value& v, LoadContext&) { return read(v, static_cast<Animator&>(c).*member); };
}

}  // namespace

// The setters only fill the fields; names are linked in onCreated(), so the fields need not arrive
// in any particular order. The getters write the same form the readers accept.
BL_REGISTER_CLASS(Animator, [](auto& c) {
  c.custom("parameters", "map<bool>", setterOf(&readParameters, &Animator::parameters), [](const Component& comp) {
    Value::Map m;
    for (auto& [name, value] : static_cast<const Animator&>(comp).parameters) m[name] = Value(value);
    return Value(std::move(m));
  });
  c.custom("clips", "map<clip>", setterOf(&readClips, &Animator::clips), [](const Component& comp) {
    Value::Map m;
    for (auto& clip : static_cast<const Animator&>(comp).clips) m[clip.name] = clip.toValue();
    return Value(std::move(m));
  });
  c.custom("states", "array<state>", setterOf(&readStates, &Animator::states), [](const Component& comp) {
    Value::Array a;
    for (auto& s : static_cast<const Animator&>(comp).states)
      a.push_back(Value(Value::Map{
          {"name", Value(s.name)}, {"clip", Value(s.clip)}, {"speed", Value(static_cast<double>(s.speed))}}));
    return Value(std::move(a));
  });
  c.custom("transitions", "array<transition>", setterOf(&readTransitions, &Animator::transitions),
           [](const Component& comp) {
             Value::Array a;
             for (auto& t : static_cast<const Animator&>(comp).transitions) {
               Value::Map when;
               for (auto& cond : t.conditions) when[cond.parameter] = Value(cond.value);
               Value::Map m{{"from", Value(t.from)}, {"to", Value(t.to)}, {"when", Value(std::move(when))}};
               // Left out when there is none, since the reader would refuse the -1 that stands for
               // it.
               if (t.exitTime >= 0.f) m["exitTime"] = Value(static_cast<double>(t.exitTime));
               a.push_back(Value(std::move(m)));
             }
             return Value(std::move(a));
           });
  c.field("defaultState", &Animator::defaultState);
  c.op("Play", &Animator::Play);
});

}  // namespace bl
