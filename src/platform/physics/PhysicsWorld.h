#pragma once
// The physics world of the loaded scene on Bullet. Every physics step:
// move the bodies of objects that code moved, step Bullet once by the fixed
// step, write dynamic bodies' poses back to their objects, then (after the
// step) hand trigger enter/stay/exit and collision-enter to the behaviours
// of both objects involved, in a fixed order (trigger pairs, then contact
// pairs, each sorted by the order their bodies entered the world), so the
// same inputs give the same calls run after run.
//
// A trigger reports a body while their shapes touch (within Bullet's contact
// margin of about 2 cm). A body that leaves the world inside a trigger
// (destroyed, deactivated, collider disabled) reports its exit at that moment.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/Math.h"
#include "platform/Ref.h"

class btDiscreteDynamicsWorld;
class btRigidBody;

namespace bl {

class Collider;
class Rigidbody;
class Object;
struct PhysicsEntry;
class ContactTracker;
class StaticObjectPool;

// A Lifetime, so the vehicle kit can tell whether the world still exists
// when a vehicle leaves it during engine shutdown.
class PhysicsWorld : public EngineSystem, public Lifetime {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  // Ray query against solid colliders (triggers are ignored), optionally
  // skipping one body (a camera's own car).
  struct RayHit {
    Vec3 point{0.f};
    Vec3 normal{0.f};
    float fraction = 1.f;  // 0 at `from`, 1 at `to`
    Collider* collider = nullptr;
    Object* object = nullptr;  // the hit body's object
  };
  bool raycast(const Vec3& from, const Vec3& to, RayHit* hit = nullptr, const Rigidbody* ignore = nullptr) const;
  // A ball of `radius` swept from `from` to `to` against the same solid
  // colliders: the first touch (point and normal of the surface, fraction
  // of the way the ball's centre travelled). The ball at `from` must be
  // clear; a ball already touching something there may pass through it.
  bool sphereCast(const Vec3& from, const Vec3& to, float radius, RayHit* hit = nullptr,
                  const Rigidbody* ignore = nullptr) const;

  Vec3 gravity() const;
  void setGravity(const Vec3& g);  // metres per second squared
  uint64_t stepCount() const { return steps_; }

  // The Bullet world, for the vehicle kit's raycast vehicles.
  btDiscreteDynamicsWorld& bulletWorld() { return *world_; }
  // Collision group and mask of wheel and camera rays: everything solid.
  static int rayGroup();
  static int rayMask();

  // Frame hooks.
  void fixedStep(float dt) override;
  void afterFixedStep() override;
  void sceneUnloading(Scene& scene) override;

  // Component plumbing (Collider/Rigidbody onEnabled/onDisabled).
  void addCollider(Collider& collider);
  void removeCollider(Collider& collider);
  void addBody(Rigidbody& body);
  void removeBody(Rigidbody& body);
  void bodyModeChanged(Rigidbody& body);  // kinematic flag switched

 private:
  friend struct PhysicsEntry;
  struct Bullet;
  void entryMoved(PhysicsEntry& entry);
  void track(PhysicsEntry& entry);
  PhysicsEntry* makeStaticOrTrigger(Collider& collider);
  void rebuildBodyShape(PhysicsEntry& entry);
  void applyMass(PhysicsEntry& entry);
  void applyGravity(PhysicsEntry& entry);
  void addToWorld(PhysicsEntry& entry);
  void removeFromWorld(PhysicsEntry& entry);
  void destroyEntry(PhysicsEntry& entry);
  PhysicsEntry* entryOfBody(const Rigidbody& body) const;
  PhysicsEntry* entryOfCollider(const Collider& collider) const;
  void syncBeforeStep();
  void writeBack();
  void placeFromObject(PhysicsEntry& entry);

  std::unique_ptr<Bullet> bullet_;
  btDiscreteDynamicsWorld* world_ = nullptr;
  std::unique_ptr<ContactTracker> contacts_;
  std::unique_ptr<StaticObjectPool> statics_;           // outlives the entries
  std::vector<std::unique_ptr<PhysicsEntry>> entries_;  // in the order they entered
  std::vector<PhysicsEntry*> bodies_;                   // the Body entries, in the same order
  // Entries whose object moved since the last step: only these are placed
  // again, however many static shapes the level has.
  std::vector<PhysicsEntry*> moved_;
  const PhysicsEntry* writingBack_ = nullptr;  // its own move is not a teleport
  uint32_t nextId_ = 1;
  uint64_t steps_ = 0;
  bool unloading_ = false;
};

}  // namespace bl
