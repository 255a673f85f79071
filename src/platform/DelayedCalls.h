#pragma once
// Delayed calls: a behaviour's named operation run after some seconds of
// scaled time (so they stand still at time scale 0), cancelled by name.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bl {

class Behaviour;
class Time;
struct OpInfo;

class DelayedCalls {
 public:
  explicit DelayedCalls(const Time& time);

  void add(Behaviour& owner, const OpInfo& op, float seconds);
  void cancel(const Behaviour& owner, std::string_view op);
  bool pending(const Behaviour& owner, std::string_view op) const;
  // Drops the calls of dead owners (destroyed objects).
  void dropDead();
  void clear();
  // Runs the calls due now. A call added while this runs waits for the next
  // frame even with zero seconds, so an operation re-invoking itself cannot
  // loop forever.
  void runDue();

 private:
  struct Entry {
    Behaviour* owner;
    const OpInfo* op;
    double due;  // scaled clock
    uint64_t serial;
    bool cancelled = false;
  };
  void compact();

  const Time& time_;
  std::vector<Entry> entries_;
  uint64_t nextSerial_ = 0;
  bool running_ = false;
};

}  // namespace bl
