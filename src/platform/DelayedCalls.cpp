/*
 * Waiting calls sit in one vector in the order made; cancelling only flags an entry, and compact()
 * removes flagged ones once no runDue() loop is walking the indexes.
 */
#include "platform/DelayedCalls.h"

#include "platform/Behaviour.h"
#include "platform/Time.h"

namespace bl {

DelayedCalls::DelayedCalls(const Time& time) : time_(time) { entries_.reserve(32); }

void DelayedCalls::add(Behaviour& owner, const OpInfo& op, float seconds) {
  // Negative or NaN seconds count as 0.
  entries_.push_back(Entry{&owner, &op, time_.time() + (seconds > 0.f ? seconds : 0.f), nextSerial_++});
}

void DelayedCalls::cancel(const Behaviour& owner, std::string_view op) {
  for (auto& e : entries_)
    if (e.owner == &owner && e.op->name == op) e.cancelled = true;
  compact();
}

bool DelayedCalls::pending(const Behaviour& owner, std::string_view op) const {
  for (auto& e : entries_)
    if (!e.cancelled && e.owner == &owner && e.op->name == op) return true;
  return false;
}

void DelayedCalls::dropDead() {
  for (auto& e : entries_)
    if (!e.owner->alive()) e.cancelled = true;
  compact();
}

void DelayedCalls::clear() { entries_.clear(); }

void DelayedCalls::runDue() {
  constexpr double kEps = 1e-7;
  // With nextSerial_ at 5, a call added by a running operation gets serial 5 or more and is
  // skipped below.
  const uint64_t before = nextSerial_;
  running_ = true;
  // Due calls run in the order they were made; entries_ may grow meanwhile.
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].cancelled || entries_[i].serial >= before) continue;
    if (time_.time() + kEps < entries_[i].due) continue;
    // Flagged first so pending() is already false inside the operation; owner and op are copied
    // out because an add() there may reallocate entries_.
    entries_[i].cancelled = true;
    Behaviour* owner = entries_[i].owner;
    const OpInfo* op = entries_[i].op;
    if (owner->alive()) op->invoke(*owner, {});
  }
  running_ = false;
  compact();
}

void DelayedCalls::compact() {
  if (running_) return;
  size_t out = 0;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].cancelled) continue;
    // Survivors keep their order: with entry 0 of three cancelled, 1 and 2 move to 0 and 1.
    if (out != i) entries_[out] = entries_[i];
    ++out;
  }
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(out), entries_.end());
}

}  // namespace bl
