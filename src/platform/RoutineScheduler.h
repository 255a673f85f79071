#pragma once
// Runs the routines behaviours start: each waits scaled time, real time, the
// next frame or a condition, and is resumed by the frame loop. A routine
// always waits at least until the next frame, so a zero wait cannot spin.
#include <functional>
#include <string>
#include <vector>

#include "platform/Routine.h"

namespace bl {

class Behaviour;
class Time;

class RoutineScheduler {
 public:
  RoutineScheduler(const Time& time, std::function<void(const std::string&)> log);
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the body up to its first wait; 0 when it finished at once.
  RoutineId start(Behaviour& owner, Routine routine);
  void stop(RoutineId id);
  void stopOwnedBy(const Behaviour& owner);
  // Stops every routine whose owner is dead or no longer active in the
  // hierarchy (after a deactivation or a destroy).
  void stopInactive();
  void stopAll();
  // Resumes the routines due this frame.
  void resumeDue();

  size_t running() const;

 private:
  struct Entry {
    RoutineId id;
    Behaviour* owner;
    Routine::Handle handle;
    uint64_t frameSet;    // frame count when the current wait began
    bool inside = false;  // its body is executing (stack of nested resumes)
    bool stopped = false;
  };
  // Resumes entry `index`; false when it finished or failed.
  void resume(size_t index);
  void armWait(Entry& e);
  void kill(Entry& e);
  void compact();

  const Time& time_;
  std::function<void(const std::string&)> log_;
  std::vector<Entry> entries_;
  RoutineId nextId_ = 1;
  int depth_ = 0;  // resumes in progress; entries are only removed at depth 0
};

}  // namespace bl
