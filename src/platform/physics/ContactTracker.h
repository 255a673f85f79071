#pragma once
// Turns Bullet's contact manifolds into the game's physics callbacks: which
// trigger/body and body/body pairs touch after a step, compared with the
// step before, gives trigger enter/stay/exit and collision-enter. One pair
// per two entries, however many shapes touch. Callbacks go to the active
// behaviours of both objects, in pair order. Internal to physics/.
#include <cstdint>
#include <vector>

#include "platform/Math.h"

class btDispatcher;

namespace bl {

class Collider;
class Object;
struct PhysicsEntry;

class ContactTracker {
 public:
  // After a step: collect the touching pairs and queue their callbacks.
  void scan(btDispatcher& dispatcher);
  // Delivers the queued callbacks. Callbacks may destroy or deactivate
  // objects: a trigger pair losing an entry then reports its exit after the
  // callbacks already queued, and queued callbacks of that entry are dropped.
  void dispatch();
  // `entry` leaves the world: its trigger pairs report an exit (delivered at
  // once, or after the current callback when dispatching) unless `report`
  // is false (scene unload); its pairs are forgotten.
  void entryLeaving(const PhysicsEntry& entry, bool report);
  // A body lost one of its colliders: pairs that named it name another.
  void colliderLeaving(const PhysicsEntry& body, const Collider& collider);
  void clear();

  size_t pairCount() const { return previous_.size(); }

 private:
  struct Pair {
    uint32_t first = 0;  // trigger pairs: the trigger's entry id
    uint32_t second = 0;
    uint32_t order = 0;  // manifold index, to keep the first of duplicates
    bool trigger = false;
    const PhysicsEntry* a = nullptr;  // trigger pairs: the trigger
    const PhysicsEntry* b = nullptr;
    Collider* colliderA = nullptr;
    Collider* colliderB = nullptr;
    Vec3 point{0.f};
    Vec3 relativeVelocity{0.f};  // a's velocity minus b's at the point
  };
  enum class EventKind : uint8_t { None, TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };
  struct Event {
    EventKind kind = EventKind::None;
    uint32_t first = 0;
    uint32_t second = 0;
    Collider* colliderA = nullptr;
    Collider* colliderB = nullptr;
    Object* objectA = nullptr;  // the trigger collider's object / a's body object
    Object* objectB = nullptr;
    Vec3 point{0.f};
    Vec3 relativeVelocity{0.f};
  };
  static bool keyLess(const Pair& x, const Pair& y);
  static bool sameKey(const Pair& x, const Pair& y);
  Event eventOf(EventKind kind, const Pair& p) const;
  void deliver(const Event& e);

  std::vector<Pair> previous_;  // touching after the last scan, sorted
  std::vector<Pair> current_;
  std::vector<Event> events_;
  bool dispatching_ = false;
  size_t dispatchIndex_ = 0;
};

}  // namespace bl
