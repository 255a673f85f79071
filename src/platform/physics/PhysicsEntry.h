#pragma once
// One thing the physics world holds: a static collider, a trigger volume or
// a body with its colliders as one compound shape. Internal to physics/.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Object.h"
#include "platform/physics/Collider.h"

namespace bl {

class PhysicsWorld;
class Rigidbody;
class StaticObjectPool;

// Gives a collision object back: to the pool of static shapes' objects it
// came from, else to the heap.
struct ReleaseCollisionObject {
  StaticObjectPool* pool = nullptr;
  void operator()(btCollisionObject* object) const;
};

// Watches its object's pose: a move puts it on the world's list of entries
// to place before the next step.
struct PhysicsEntry final : TransformWatcher {
  enum class Kind : uint8_t { Static, Trigger, Body };
  Kind kind = Kind::Static;
  // Order of entry into the world: sorts the callbacks of a step.
  uint32_t id = 0;
  // Static/Trigger: its collider. Body: null.
  Collider* collider = nullptr;
  // Body: the body. Trigger: the body it rides on (never reported to itself).
  Rigidbody* rigidbody = nullptr;
  // Body: the compound's children, in the compound's child order.
  std::vector<Collider*> colliders;
  // Reported as "the other" object; its transform places the entry.
  Object* object = nullptr;
  std::unique_ptr<btCollisionObject, ReleaseCollisionObject> bullet;
  std::unique_ptr<btCollisionShape> shape;  // own shape, or the compound
  std::vector<ColliderShape> parts;         // Body: the compound's children
  ColliderShape own;                        // Static/Trigger
  PhysicsWorld* world = nullptr;
  bool moved = false;  // on the world's list of entries to place
  float appliedMass = -1.f;
  bool appliedGravity = true;
  float appliedDrag = -1.f;
  float appliedAngularDrag = -1.f;
  bool inWorld = false;
  bool hasShape = false;  // Body: false while it has no collider (placeholder)

  void transformChanged(Object&) override;

  btRigidBody* body() const { return kind == Kind::Body ? static_cast<btRigidBody*>(bullet.get()) : nullptr; }
  // The collider reported for a contact on this entry; `childIndex` is the
  // compound child for bodies (-1 when unknown).
  Collider* reportedCollider(int childIndex) const {
    if (kind != Kind::Body) return collider;
    if (childIndex >= 0 && childIndex < static_cast<int>(colliders.size())) return colliders[childIndex];
    return colliders.empty() ? nullptr : colliders.front();
  }
};

}  // namespace bl
