// Trigger enter/stay/exit and collision-enter: a pair enters in the first
// step its shapes touch, stays while they do, and exits in the first step
// they no longer do or when either side leaves the world.
#include "platform/physics/ContactTracker.h"

#include <algorithm>

#include "platform/Behaviour.h"
#include "platform/Object.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsEntry.h"
#include "platform/physics/Rigidbody.h"

namespace bl {
namespace {

Vec3 toVec(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }

// Only entries whose component and object are alive and active take part;
// one destroyed in an earlier callback of this frame drops out at once.
bool takesPart(const PhysicsEntry& e) {
  // A trigger entry may also carry the rigidbody it rides on, so the kind decides which component
  // counts, not which pointer is set.
  const Component* c = e.kind == PhysicsEntry::Kind::Body ? static_cast<const Component*>(e.rigidbody)
                                                          : static_cast<const Component*>(e.collider);
  return c && c->alive() && e.object->alive() && c->isActiveAndEnabled();
}

// Velocity of the entry's material at a world point, spin included. Bullet wants the point as an
// offset from the centre of mass. Static colliders and triggers have no body and count as still,
// so against them the relative velocity is the other side's own.
Vec3 velocityAt(const PhysicsEntry& e, const btVector3& point) {
  const btRigidBody* body = e.body();
  if (!body) return Vec3(0.f);
  return toVec(body->getVelocityInLocalPoint(point - body->getCenterOfMassPosition()));
}

template <class Call>
void forEachBehaviour(Object* object, Call&& call) {
  if (!object || !object->alive()) return;
  const auto& components = object->components();
  // By index: a callback may add components.
  for (size_t i = 0; i < components.size(); ++i) {
    auto* b = dynamic_cast<Behaviour*>(components[i].get());
    // The state is read just before the call, so a behaviour that an earlier callback in this loop
    // disabled or destroyed is skipped.
    if (b && b->alive() && b->isActiveAndEnabled()) call(*b);
  }
}

}  // namespace

// The manifold index breaks ties last, so duplicates of a pair end up side by side with the lowest
// index first, which is the one std::unique keeps.
bool ContactTracker::keyLess(const Pair& x, const Pair& y) {
  if (x.trigger != y.trigger) return x.trigger;  // trigger pairs first
  if (x.first != y.first) return x.first < y.first;
  if (x.second != y.second) return x.second < y.second;
  return x.order < y.order;
}

// Leaves out the manifold index, because Bullet may list the same touching pair at another index
// in the next step.
bool ContactTracker::sameKey(const Pair& x, const Pair& y) {
  return x.trigger == y.trigger && x.first == y.first && x.second == y.second;
}

void ContactTracker::scan(btDispatcher& dispatcher) {
  current_.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    // Bullet keeps a manifold while two bounding boxes overlap, so one without contacts means near
    // but not touching.
    if (m->getNumContacts() == 0) continue;
    auto* e0 = static_cast<const PhysicsEntry*>(m->getBody0()->getUserPointer());
    auto* e1 = static_cast<const PhysicsEntry*>(m->getBody1()->getUserPointer());
    if (!e0 || !e1 || e0 == e1) continue;
    bool t0 = e0->kind == PhysicsEntry::Kind::Trigger;
    const bool t1 = e1->kind == PhysicsEntry::Kind::Trigger;
    if (t0 && t1) continue;
    if (!takesPart(*e0) || !takesPart(*e1)) continue;
    const btManifoldPoint& contact = m->getContactPoint(0);
    int index0 = contact.m_index0;
    int index1 = contact.m_index1;
    Pair p;
    p.order = static_cast<uint32_t>(i);
    p.point = toVec(contact.getPositionWorldOnB());
    // Brings the pair into one fixed order whatever side Bullet put first: a trigger goes to A,
    // otherwise the lower id does. Bodies 7 and 3 become first 3, second 7 in each step, without
    // which the comparison with the last step would see a new pair. The child indices must swap
    // along with the entries.
    if (t1 || (!t0 && e1->id < e0->id)) {
      std::swap(e0, e1);
      std::swap(index0, index1);
      t0 = t1;
    }
    if (t0) {
      // A trigger riding on a body never reports that body.
      if (e0->rigidbody && e1->kind == PhysicsEntry::Kind::Body && e1->rigidbody == e0->rigidbody) continue;
      p.trigger = true;
    }
    p.a = e0;
    p.b = e1;
    p.first = e0->id;
    p.second = e1->id;
    p.colliderA = e0->reportedCollider(index0);
    p.colliderB = e1->reportedCollider(index1);
    // A body without colliders has nothing to report, so its pair is dropped.
    if (!p.colliderA || !p.colliderB) continue;
    if (!p.trigger) {
      btVector3 at = contact.getPositionWorldOnB();
      p.relativeVelocity = velocityAt(*e0, at) - velocityAt(*e1, at);
    }
    current_.push_back(p);
  }
  // Two entries can share several manifolds, for example one per compound child. Sorting puts
  // these together and the erase leaves one.
  std::sort(current_.begin(), current_.end(), keyLess);
  current_.erase(std::unique(current_.begin(), current_.end(), sameKey), current_.end());

  // Merge with the previous step's pairs, both sorted by key.
  size_t i = 0, j = 0;
  // Walks both lists in step. With trigger pairs 1-2 and 1-5 before and 1-5 and 3-4 now, 1-2
  // exits, 1-5 stays and 3-4 enters.
  while (i < previous_.size() || j < current_.size()) {
    // The sameKey test is needed because keyLess also compares the manifold index: a pair that
    // moved from index 2 to 4 would otherwise exit and enter again.
    if (j == current_.size() ||
        (i < previous_.size() && keyLess(previous_[i], current_[j]) && !sameKey(previous_[i], current_[j]))) {
      // Solid pairs end silently, as there is no collision-exit event.
      if (previous_[i].trigger) events_.push_back(eventOf(EventKind::TriggerExit, previous_[i]));
      ++i;
    } else if (i == previous_.size() || !sameKey(previous_[i], current_[j])) {
      events_.push_back(
          eventOf(current_[j].trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter, current_[j]));
      ++j;
    } else {
      if (current_[j].trigger) events_.push_back(eventOf(EventKind::TriggerStay, current_[j]));
      ++i;
      ++j;
    }
  }
  previous_.swap(current_);
}

// Copies what delivery needs out of the pair, so deliver() does not touch the entries, which may
// be gone by then. For a trigger, A is the collider's own object even when it rides on a body.
ContactTracker::Event ContactTracker::eventOf(EventKind kind, const Pair& p) const {
  Event e;
  e.kind = kind;
  e.first = p.first;
  e.second = p.second;
  e.colliderA = p.colliderA;
  e.colliderB = p.colliderB;
  e.objectA = p.trigger ? &p.colliderA->object() : p.a->object;
  e.objectB = p.b->object;
  e.point = p.point;
  e.relativeVelocity = p.relativeVelocity;
  return e;
}

void ContactTracker::dispatch() {
  // A nested call returns at once; the outer loop reaches whatever was appended, because it reads
  // the queue's size again each round.
  if (dispatching_) return;
  dispatching_ = true;
  // By index and by copy: callbacks may append exits of entries they remove.
  for (dispatchIndex_ = 0; dispatchIndex_ < events_.size(); ++dispatchIndex_) {
    const Event e = events_[dispatchIndex_];
    deliver(e);
  }
  events_.clear();
  dispatching_ = false;
}

void ContactTracker::deliver(const Event& e) {
  Collider& a = *e.colliderA;
  Collider& b = *e.colliderB;
  switch (e.kind) {
    // A dropped event keeps its slot, so the running dispatch index stays right.
    case EventKind::None: break;
    case EventKind::TriggerEnter:
      forEachBehaviour(e.objectA, [&](Behaviour& x) { x.onTriggerEnter(b); });
      forEachBehaviour(e.objectB, [&](Behaviour& x) { x.onTriggerEnter(a); });
      break;
    case EventKind::TriggerStay:
      forEachBehaviour(e.objectA, [&](Behaviour& x) { x.onTriggerStay(b); });
      forEachBehaviour(e.objectB, [&](Behaviour& x) { x.onTriggerStay(a); });
      break;
    case EventKind::TriggerExit:
      forEachBehaviour(e.objectA, [&](Behaviour& x) { x.onTriggerExit(b); });
      forEachBehaviour(e.objectB, [&](Behaviour& x) { x.onTriggerExit(a); });
      break;
    case EventKind::CollisionEnter: {
      // Both sides get their own velocity minus the other's. If A moves at (3, 0, 0) into a
      // resting B, A receives (3, 0, 0) and B receives (-3, 0, 0).
      Collision toA{e.objectB, &b, e.point, e.relativeVelocity};
      Collision toB{e.objectA, &a, e.point, -e.relativeVelocity};
      forEachBehaviour(e.objectA, [&](Behaviour& x) { x.onCollisionEnter(toA); });
      forEachBehaviour(e.objectB, [&](Behaviour& x) { x.onCollisionEnter(toB); });
      break;
    }
  }
}

// Queued events are dropped before the new exits are added, or the exits would be dropped with
// them. During a dispatch the search starts after the current event, which is already being
// delivered from a copy.
void ContactTracker::entryLeaving(const PhysicsEntry& entry, bool report) {
  const uint32_t id = entry.id;
  // Queued callbacks naming the leaving entry are dropped.
  for (size_t k = dispatching_ ? dispatchIndex_ + 1 : 0; k < events_.size(); ++k)
    if (events_[k].first == id || events_[k].second == id) events_[k].kind = EventKind::None;
  bool queued = false;
  // Compacts in place and keeps the order, since the next scan merges against a sorted list.
  auto keep = previous_.begin();
  for (auto it = previous_.begin(); it != previous_.end(); ++it) {
    if (it->a == &entry || it->b == &entry) {
      if (report && it->trigger) {
        events_.push_back(eventOf(EventKind::TriggerExit, *it));
        queued = true;
      }
      continue;
    }
    *keep++ = *it;
  }
  previous_.erase(keep, previous_.end());
  if (queued && !dispatching_) dispatch();
}

void ContactTracker::colliderLeaving(const PhysicsEntry& body, const Collider& collider) {
  Collider* replacement = nullptr;
  for (Collider* c : body.colliders)
    if (c != &collider) {
      replacement = c;
      break;
    }
  for (auto& p : previous_) {
    if (p.a == &body && p.colliderA == &collider) p.colliderA = replacement;
    if (p.b == &body && p.colliderB == &collider) p.colliderB = replacement;
  }
  for (auto& e : events_) {
    if (e.colliderA == &collider) e.colliderA = replacement;
    if (e.colliderB == &collider) e.colliderB = replacement;
    if (!e.colliderA || !e.colliderB) e.kind = EventKind::None;
  }
}

// With the previous pairs forgotten, shapes still touching at the next scan count as entering, and
// no exits are reported.
void ContactTracker::clear() {
  previous_.clear();
  current_.clear();
  events_.clear();
}

}  // namespace bl
