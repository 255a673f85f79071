#pragma once
// Timed routines: C++20 coroutines that a behaviour starts and the frame loop
// resumes. A routine body co_awaits one of the waits below:
//
//   Routine SplashAds::Loading() {
//     co_await WaitSeconds{1.f};      // scaled time: stands still at scale 0
//     splash->setActive(true);
//     co_await WaitRealSeconds{0.5f}; // real time: runs while the game is frozen
//     co_await NextFrame{};
//     co_await WaitUntil{[this] { return agent->remainingDistance() < 0.5f; }};
//   }
//
// startRoutine runs the body at once up to its first wait (so the first part
// of a routine runs inside the handler that started it). A routine stops for
// good when its behaviour's object is destroyed or deactivated, or its scene
// unloads.
#include <cstdint>
#include <functional>
#include <utility>

#include "platform/Coro.h"

namespace bl {

// Identifies a started routine, for stopRoutine.
using RoutineId = uint64_t;

struct WaitSeconds {
  float seconds;
};
struct WaitRealSeconds {
  float seconds;
};
struct NextFrame {};
struct WaitUntil {
  std::function<bool()> condition;  // tested once per frame
};

// What a suspended routine waits for; read by the scheduler.
struct RoutineWait {
  enum class Kind { None, Scaled, Real, Frame, Until } kind = Kind::None;
  double until = 0.0;   // clock value (scaled or real) at which it resumes
  float seconds = 0.f;  // requested length, turned into `until` by the scheduler
  std::function<bool()> condition;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;

    Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    coro::suspend_always await_transform(WaitSeconds w) {
      wait = RoutineWait{RoutineWait::Kind::Scaled, 0.0, w.seconds, {}};
      return {};
    }
    coro::suspend_always await_transform(WaitRealSeconds w) {
      wait = RoutineWait{RoutineWait::Kind::Real, 0.0, w.seconds, {}};
      return {};
    }
    coro::suspend_always await_transform(NextFrame) {
      wait = RoutineWait{RoutineWait::Kind::Frame, 0.0, 0.f, {}};
      return {};
    }
    coro::suspend_always await_transform(WaitUntil w) {
      wait = RoutineWait{RoutineWait::Kind::Until, 0.0, 0.f, std::move(w.condition)};
      return {};
    }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { destroy(); }

  // Scheduler only.
  Handle release() { return std::exchange(handle_, {}); }
  bool valid() const { return static_cast<bool>(handle_); }

 private:
  void destroy() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

}  // namespace bl
