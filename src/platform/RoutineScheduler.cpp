/*
 * Keeps started coroutines in one vector and resumes them as their waits come due. start runs a
 * body to its first wait, armWait turns that wait into a clock value, and resumeDue later picks
 * the entries whose time or condition has come. Stopping only marks an entry while its body is
 * executing, and compact removes marked entries once no resume is in progress.
 */
#include "platform/RoutineScheduler.h"

#include <exception>

#include "platform/Behaviour.h"
#include "platform/Time.h"

namespace bl {

RoutineScheduler::RoutineScheduler(const Time& time, std::function<void(const std::string&)> log)
    : time_(time), log_(std::move(log)) {
  entries_.reserve(64);
}

RoutineScheduler::~RoutineScheduler() { stopAll(); }

RoutineId RoutineScheduler::start(Behaviour& owner, Routine routine) {
  if (!routine.valid()) return 0;
  const RoutineId id = nextId_++;
  // release hands the coroutine frame to the entry, whose raw handle frees nothing by itself, so
  // from here on kill or compact must destroy it.
  entries_.push_back(Entry{id, &owner, routine.release(), time_.frameCount()});
  resume(entries_.size() - 1);
  // Nested starts may have appended behind it, never removed it (depth rule).
  for (auto& e : entries_)
    if (e.id == id) return e.stopped ? 0 : id;
  return 0;
}

void RoutineScheduler::resume(size_t index) {
  entries_[index].inside = true;
  // Copied out because the body may start routines and reallocate entries_. The index stays good,
  // since nothing is removed while depth_ is above 0.
  Routine::Handle h = entries_[index].handle;
  ++depth_;
  bool failed = false;
  try {
    h.resume();
  } catch (const std::exception& ex) {
    failed = true;
    log_(std::string("error: routine of ") + entries_[index].owner->object().path() + " failed: " + ex.what());
  } catch (...) {
    failed = true;
    log_("error: routine of " + entries_[index].owner->object().path() + " failed");
  }
  --depth_;
  // The body may have started routines: entries_ may have moved.
  Entry& e = entries_[index];
  // Cleared first, or kill would not destroy the frame.
  e.inside = false;
  if (failed || h.done() || e.stopped) {
    kill(e);
    return;
  }
  armWait(e);
}

// Counts from the moment the body suspended: at time 12.0 a wait of 1.5 seconds gives until =
// 13.5. A late resume is not made up for in the next wait.
void RoutineScheduler::armWait(Entry& e) {
  RoutineWait& w = e.handle.promise().wait;
  e.frameSet = time_.frameCount();
  if (w.kind == RoutineWait::Kind::Scaled) w.until = time_.time() + w.seconds;
  else if (w.kind == RoutineWait::Kind::Real) w.until = time_.realtime() + w.seconds;
}

void RoutineScheduler::kill(Entry& e) {
  e.stopped = true;
  // A body that stops itself is still on the stack: its frame goes once the
  // resume returns.
  if (!e.inside && e.handle) {
    e.handle.destroy();
    e.handle = {};
  }
}

void RoutineScheduler::stop(RoutineId id) {
  for (auto& e : entries_)
    if (e.id == id && !e.stopped) kill(e);
  compact();
}

void RoutineScheduler::stopOwnedBy(const Behaviour& owner) {
  for (auto& e : entries_)
    if (e.owner == &owner && !e.stopped) kill(e);
  compact();
}

void RoutineScheduler::stopInactive() {
  // Reads through the owner pointer, so this must run before a dead owner's memory is freed.
  for (auto& e : entries_)
    if (!e.stopped && !(e.owner->alive() && e.owner->object().activeInHierarchy())) kill(e);
  compact();
}

void RoutineScheduler::stopAll() {
  for (auto& e : entries_)
    if (!e.stopped) kill(e);
  compact();
}

void RoutineScheduler::resumeDue() {
  const uint64_t frame = time_.frameCount();
  const double now = time_.time();
  const double real = time_.realtime();
  // Tolerance for waits that add up float frame durations.
  constexpr double kEps = 1e-7;
  // Routines started while this runs have frameSet == frame and wait.
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    // A wait begun in frame 10 is first looked at in frame 11, even one of zero seconds.
    if (e.stopped || e.frameSet >= frame) continue;
    const RoutineWait& w = e.handle.promise().wait;
    bool due = false;
    switch (w.kind) {
      case RoutineWait::Kind::None:
      case RoutineWait::Kind::Frame: due = true; break;
      case RoutineWait::Kind::Scaled: due = now + kEps >= w.until; break;
      case RoutineWait::Kind::Real: due = real + kEps >= w.until; break;
      case RoutineWait::Kind::Until: due = !w.condition || w.condition(); break;
    }
    // The condition may have stopped this routine (or started others).
    if (due && !entries_[i].stopped) resume(i);
  }
  compact();
}

void RoutineScheduler::compact() {
  if (depth_ > 0) return;
  size_t out = 0;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].stopped) {
      if (entries_[i].handle) entries_[i].handle.destroy();
      continue;
    }
    // Closes gaps and keeps the order: of A, B (stopped) and C, C moves to slot 1 and the last
    // slot is erased.
    if (out != i) entries_[out] = entries_[i];
    ++out;
  }
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(out), entries_.end());
}

// Stopped entries can linger until the next compact, so they are not counted.
size_t RoutineScheduler::running() const {
  size_t n = 0;
  for (auto& e : entries_) n += e.stopped ? 0 : 1;
  return n;
}

}  // namespace bl
