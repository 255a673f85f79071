#pragma once
// Base of the game's behaviours. The engine calls, in frame order:
//   awake        once, when the object is created (after the loader filled the fields)
//   start        once, when its scene starts (or, for later objects, before their first update)
//   fixedUpdate  every physics step (50 Hz of scaled time)
//   onTriggerEnter/Stay/Exit, onCollisionEnter  after each physics step
//   update       every frame
//   lateUpdate   every frame, after all updates and routines (cameras)
// Only active and enabled behaviours get per-frame and physics calls.
#include <cstdint>
#include <string_view>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Reflect.h"
#include "platform/Routine.h"

namespace bl {

class Collider;
struct Collision;

class Behaviour : public Component {
 public:
  virtual void awake() {}
  virtual void start() {}
  virtual void fixedUpdate() {}
  virtual void onTriggerEnter(Collider& /*other*/) {}
  virtual void onTriggerStay(Collider& /*other*/) {}
  virtual void onTriggerExit(Collider& /*other*/) {}
  virtual void onCollisionEnter(const Collision& /*collision*/) {}
  virtual void update() {}
  virtual void lateUpdate() {}

  // Runs `routine` now up to its first wait, then from the frame loop.
  // Ignored (and logged) when this behaviour is not active and enabled.
  RoutineId startRoutine(Routine routine);
  void stopRoutine(RoutineId id);
  void stopAllRoutines();

  // Calls the named operation of this behaviour after `seconds` of scaled
  // time (the operation takes no argument). Cancelled by name.
  void invoke(std::string_view op, float seconds);
  void cancelInvoke(std::string_view op);
  bool isInvoking(std::string_view op) const;

  // Calls a named operation now; false (and a log line) when the class has
  // no such operation.
  bool call(std::string_view op, const OpArg& arg = {});

  // start() has run.
  bool started() const { return started_; }

 private:
  friend class Engine;
  friend class Scene;
  bool awoken_ = false;
  bool started_ = false;
};

}  // namespace bl
