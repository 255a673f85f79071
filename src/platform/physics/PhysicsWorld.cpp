// The physics world: bodies follow code that moves their objects, Bullet
// steps once per fixed step, dynamic bodies write their pose back, and the
// step's trigger and collision callbacks run after it.
#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>

#include <algorithm>
#include <cmath>
#include <new>

#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/ExactRaycast.h"
#include "platform/physics/PhysicsEntry.h"
#include "platform/physics/Rigidbody.h"

namespace bl {
namespace {

btVector3 toBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
Vec3 toVec(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
btQuaternion toBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
Quat toQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

// Collision groups. Triggers see bodies only (not static shapes, not other
// triggers); kinematic bodies see dynamic ones and triggers; rays see all
// that is solid.
constexpr int kDynamicGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kKinematicGroup = btBroadphaseProxy::KinematicFilter;
constexpr int kTriggerGroup = btBroadphaseProxy::SensorTrigger;
constexpr int kAll = btBroadphaseProxy::AllFilter;
constexpr int kStaticMask = kAll & ~(kStaticGroup | kKinematicGroup | kTriggerGroup);
constexpr int kKinematicMask = kAll & ~(kStaticGroup | kKinematicGroup);
constexpr int kTriggerMask = kAll & ~(kStaticGroup | kTriggerGroup);
constexpr float kDefaultFriction = 0.6f;
// A body without colliders still moves, with a small shape that touches
// nothing.
constexpr float kPlaceholderRadius = 0.05f;

Vec3 worldScale(const Object& o) {
  Vec3 s = glm::abs(o.localScale());
  for (const Object* p = o.parent(); p; p = p->parent()) s *= glm::abs(p->localScale());
  return s;
}

btTransform poseOf(const Object& o) { return btTransform(toBt(glm::normalize(o.rotation())), toBt(o.position())); }

// The collider's shape pose in the world: its object's pose and its center
// (in the object's scaled local units).
btTransform colliderPose(const Collider& c) {
  const Object& o = c.object();
  Quat r = glm::normalize(o.rotation());
  Vec3 p = o.position() + r * (c.center * worldScale(o));
  return btTransform(toBt(r), toBt(p));
}

// 1 - e^-drag per second, so speed falls by e^-(drag * dt) each step.
float dampingOf(float drag) { return drag <= 0.f ? 0.f : 1.f - std::exp(-drag); }

void collectColliders(Object& o, const Rigidbody& body, std::vector<Collider*>& out) {
  if (!o.activeInHierarchy()) return;
  for (auto& c : o.components())
    if (auto* col = dynamic_cast<Collider*>(c.get()))
      if (!col->isTrigger && !col->staticOnly() && col->alive() && col->isActiveAndEnabled() &&
          col->attachedRigidbody() == &body)
        out.push_back(col);
  for (auto& child : o.children())
    if (!child->getComponent<Rigidbody>()) collectColliders(*child, body, out);
}

}  // namespace

// The collision objects of static shapes, side by side in blocks. Bullet
// walks every object of its world several times a step (activation,
// bounds, islands); objects strewn among the scene's other allocations
// (at a stride of exactly 1 KiB, as it fell out, so they crowd a few cache
// sets) made those walks up to two and a half times slower in a level of
// thousands of shapes.
class StaticObjectPool {
 public:
  btCollisionObject* make() {
    if (free_.empty()) grow();
    void* slot = free_.back();
    free_.pop_back();
    return new (slot) btCollisionObject();
  }
  void release(btCollisionObject* object) {
    object->~btCollisionObject();
    free_.push_back(object);
  }

 private:
  static constexpr size_t kBlock = 256;
  struct FreeBlock {
    void operator()(void* block) const { btAlignedFree(block); }
  };
  void grow() {
    blocks_.emplace_back(btAlignedAlloc(static_cast<int>(kBlock * sizeof(btCollisionObject)), 16));
    char* block = static_cast<char*>(blocks_.back().get());
    // Handed out in address order.
    for (size_t i = kBlock; i-- > 0;) free_.push_back(block + i * sizeof(btCollisionObject));
  }
  std::vector<std::unique_ptr<void, FreeBlock>> blocks_;
  std::vector<void*> free_;
};

void ReleaseCollisionObject::operator()(btCollisionObject* object) const {
  if (pool) pool->release(object);
  else delete object;
}

namespace {

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(const btVector3& from, const btVector3& to, const btCollisionObject* ignore)
      : ClosestConvexResultCallback(from, to), ignore_(ignore) {
    m_collisionFilterGroup = PhysicsWorld::rayGroup();
    m_collisionFilterMask = PhysicsWorld::rayMask();
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (static_cast<const btCollisionObject*>(proxy->m_clientObject) == ignore_) return false;
    return ClosestConvexResultCallback::needsCollision(proxy);
  }
  const btCollisionObject* ignore_;
};

void fillHit(const btCollisionObject* object, const btVector3& point, const btVector3& normal, float fraction,
             int childIndex, PhysicsWorld::RayHit& hit) {
  hit.point = toVec(point);
  hit.normal = toVec(normal);
  hit.fraction = fraction;
  auto* e = static_cast<const PhysicsEntry*>(object->getUserPointer());
  hit.collider = e ? e->reportedCollider(childIndex) : nullptr;
  hit.object = e ? e->object : nullptr;
}

}  // namespace

struct PhysicsWorld::Bullet {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btGhostPairCallback ghostPairs;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
};

BL_REGISTER_SYSTEM(PhysicsWorld, SystemOrder::Physics);

PhysicsWorld::PhysicsWorld()
    : bullet_(std::make_unique<Bullet>()),
      contacts_(std::make_unique<ContactTracker>()),
      statics_(std::make_unique<StaticObjectPool>()) {
  world_ = &bullet_->world;
  world_->setGravity(btVector3(0.f, -9.81f, 0.f));
  // Static shapes' bounds are updated when code moves them, not every step.
  world_->setForceUpdateAllAabbs(false);
  bullet_->broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&bullet_->ghostPairs);
}

void PhysicsEntry::transformChanged(Object&) { world->entryMoved(*this); }

PhysicsWorld::~PhysicsWorld() {
  for (auto& e : entries_) {
    if (e->inWorld) removeFromWorld(*e);
    e->object->removeTransformWatcher(*e);
    if (e->collider) e->collider->world_ = nullptr;
    for (Collider* c : e->colliders) c->world_ = nullptr;
    if (e->kind == PhysicsEntry::Kind::Body) {
      e->rigidbody->world_ = nullptr;
      e->rigidbody->body_ = nullptr;
    }
  }
  entries_.clear();
}

int PhysicsWorld::rayGroup() { return kDynamicGroup; }
int PhysicsWorld::rayMask() { return kAll & ~kTriggerGroup; }

Vec3 PhysicsWorld::gravity() const { return toVec(world_->getGravity()); }
void PhysicsWorld::setGravity(const Vec3& g) {
  // Bullet passes it on to every body that uses gravity.
  world_->setGravity(toBt(g));
  for (auto& e : entries_)
    if (auto* b = e->body()) b->activate(true);
}

// ---- entries ----

PhysicsEntry* PhysicsWorld::entryOfBody(const Rigidbody& body) const {
  for (auto& e : entries_)
    if (e->kind == PhysicsEntry::Kind::Body && e->rigidbody == &body) return e.get();
  return nullptr;
}

PhysicsEntry* PhysicsWorld::entryOfCollider(const Collider& collider) const {
  for (auto& e : entries_) {
    if (e->collider == &collider) return e.get();
    for (Collider* c : e->colliders)
      if (c == &collider) return e.get();
  }
  return nullptr;
}

void PhysicsWorld::addToWorld(PhysicsEntry& e) {
  if (e.inWorld) return;
  switch (e.kind) {
    case PhysicsEntry::Kind::Static: world_->addCollisionObject(e.bullet.get(), kStaticGroup, kStaticMask); break;
    case PhysicsEntry::Kind::Trigger: world_->addCollisionObject(e.bullet.get(), kTriggerGroup, kTriggerMask); break;
    case PhysicsEntry::Kind::Body: {
      int group = e.rigidbody->isKinematic() ? kKinematicGroup : kDynamicGroup;
      int mask = !e.hasShape ? 0 : e.rigidbody->isKinematic() ? kKinematicMask : kAll;
      world_->addRigidBody(e.body(), group, mask);
      break;
    }
  }
  e.inWorld = true;
}

void PhysicsWorld::removeFromWorld(PhysicsEntry& e) {
  if (!e.inWorld) return;
  if (auto* b = e.body()) world_->removeRigidBody(b);
  else world_->removeCollisionObject(e.bullet.get());
  e.inWorld = false;
}

PhysicsEntry* PhysicsWorld::makeStaticOrTrigger(Collider& c) {
  auto entry = std::make_unique<PhysicsEntry>();
  PhysicsEntry& e = *entry;
  e.kind = c.isTrigger ? PhysicsEntry::Kind::Trigger : PhysicsEntry::Kind::Static;
  e.id = nextId_++;
  e.collider = &c;
  e.object = &c.object();
  if (c.isTrigger) e.rigidbody = c.attachedRigidbody();
  e.own = c.buildShape(worldScale(c.object()));
  if (c.isTrigger) {
    auto ghost = std::make_unique<btGhostObject>();
    ghost->setCollisionFlags(ghost->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // Always awake, so sleeping bodies inside still report stay.
    ghost->setActivationState(DISABLE_DEACTIVATION);
    e.bullet.reset(ghost.release());
  } else {
    e.bullet = std::unique_ptr<btCollisionObject, ReleaseCollisionObject>(statics_->make(),
                                                                          ReleaseCollisionObject{statics_.get()});
    e.bullet->setCollisionFlags(e.bullet->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
    e.bullet->setFriction(kDefaultFriction);
    // Asleep, so Bullet does not recompute its bounds every step; moving it
    // updates them (placeFromObject).
    e.bullet->setActivationState(ISLAND_SLEEPING);
  }
  e.bullet->setCollisionShape(e.own.shape.get());
  e.bullet->setUserPointer(&e);
  e.bullet->setWorldTransform(colliderPose(c));
  c.world_ = this;
  entries_.push_back(std::move(entry));
  track(e);
  addToWorld(e);
  return &e;
}

void PhysicsWorld::rebuildBodyShape(PhysicsEntry& e) {
  const bool wasIn = e.inWorld;
  removeFromWorld(e);
  btRigidBody* body = e.body();
  std::vector<ColliderShape> parts;
  std::unique_ptr<btCollisionShape> shape;
  if (e.colliders.empty()) {
    shape = std::make_unique<btSphereShape>(kPlaceholderRadius);
    e.hasShape = false;
  } else {
    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(e.colliders.size()));
    btTransform inverseBody = poseOf(*e.object).inverse();
    for (Collider* c : e.colliders) {
      parts.push_back(c->buildShape(worldScale(c->object())));
      compound->addChildShape(inverseBody * colliderPose(*c), parts.back().shape.get());
    }
    shape = std::move(compound);
    e.hasShape = true;
  }
  body->setCollisionShape(shape.get());
  e.shape = std::move(shape);
  e.parts = std::move(parts);
  applyMass(e);
  if (wasIn) addToWorld(e);
}

void PhysicsWorld::applyMass(PhysicsEntry& e) {
  const Rigidbody& rb = *e.rigidbody;
  btRigidBody* body = e.body();
  e.appliedMass = rb.mass;
  if (rb.isKinematic()) {
    body->setMassProps(0.f, btVector3(0, 0, 0));
  } else {
    // A body needs some mass; 0 or less is read as 1 kg.
    const float mass = rb.mass > 0.f ? rb.mass : 1.f;
    btVector3 inertia(0, 0, 0);
    e.shape->calculateLocalInertia(mass, inertia);
    body->setMassProps(mass, inertia);
  }
  body->updateInertiaTensor();
}

void PhysicsWorld::addCollider(Collider& c) {
  if (c.world_ || unloading_) return;
  Rigidbody* rb = c.attachedRigidbody();
  if (!c.isTrigger && rb) {
    if (c.staticOnly()) {
      engine().log("physics: " + c.object().path() +
                   ": a triangle mesh collider stays static; it does not move with the body of " + rb->object().path());
    } else if (PhysicsEntry* body = entryOfBody(*rb)) {
      body->colliders.push_back(&c);
      c.world_ = this;
      rebuildBodyShape(*body);
      return;
    }
  }
  makeStaticOrTrigger(c);
}

void PhysicsWorld::removeCollider(Collider& c) {
  PhysicsEntry* e = entryOfCollider(c);
  c.world_ = nullptr;
  if (!e) return;
  if (e->kind != PhysicsEntry::Kind::Body) {
    contacts_->entryLeaving(*e, !unloading_);
    destroyEntry(*e);
    return;
  }
  if (e->colliders.size() == 1) contacts_->entryLeaving(*e, !unloading_);
  else contacts_->colliderLeaving(*e, c);
  e->colliders.erase(std::find(e->colliders.begin(), e->colliders.end(), &c));
  if (!unloading_) rebuildBodyShape(*e);
}

void PhysicsWorld::addBody(Rigidbody& rb) {
  if (rb.world_ || unloading_) return;
  auto entry = std::make_unique<PhysicsEntry>();
  PhysicsEntry& e = *entry;
  e.kind = PhysicsEntry::Kind::Body;
  e.id = nextId_++;
  e.rigidbody = &rb;
  e.object = &rb.object();
  // Colliders already in the world as static shapes join the body.
  std::vector<Collider*> found;
  collectColliders(rb.object(), rb, found);
  for (Collider* c : found) {
    if (!c->world_) continue;  // enabled later: joins on its own
    if (PhysicsEntry* old = entryOfCollider(*c)) {
      contacts_->entryLeaving(*old, false);
      destroyEntry(*old);
    }
    e.colliders.push_back(c);
    c->world_ = this;
  }
  btRigidBody::btRigidBodyConstructionInfo info(rb.mass, nullptr, nullptr);
  info.m_friction = kDefaultFriction;
  auto body = std::make_unique<btRigidBody>(info);
  body->setUserPointer(&e);
  body->setWorldTransform(poseOf(rb.object()));
  body->setInterpolationWorldTransform(body->getWorldTransform());
  e.bullet.reset(body.release());
  rebuildBodyShape(e);
  btRigidBody* b = e.body();
  if (rb.isKinematic()) {
    b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    b->setActivationState(DISABLE_DEACTIVATION);
  } else {
    b->setLinearVelocity(toBt(rb.pendingVelocity_));
    b->setAngularVelocity(toBt(rb.pendingAngularVelocity_));
  }
  e.appliedDrag = rb.drag;
  e.appliedAngularDrag = rb.angularDrag;
  b->setDamping(dampingOf(rb.drag), dampingOf(rb.angularDrag));
  rb.world_ = this;
  rb.body_ = b;
  entries_.push_back(std::move(entry));
  bodies_.push_back(&e);
  track(e);
  addToWorld(e);
  applyGravity(e);
}

void PhysicsWorld::applyGravity(PhysicsEntry& e) {
  btRigidBody* b = e.body();
  e.appliedGravity = e.rigidbody->useGravity;
  // The flag keeps Bullet from giving the body the world's gravity again
  // whenever it re-enters the world.
  if (e.appliedGravity) {
    b->setFlags(b->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    b->setGravity(world_->getGravity());
  } else {
    b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b->setGravity(btVector3(0, 0, 0));
  }
}

void PhysicsWorld::removeBody(Rigidbody& rb) {
  PhysicsEntry* e = entryOfBody(rb);
  if (!e) return;
  contacts_->entryLeaving(*e, !unloading_);
  std::vector<Collider*> orphans = e->colliders;
  if (auto* b = e->body()) {
    rb.pendingVelocity_ = toVec(b->getLinearVelocity());
    rb.pendingAngularVelocity_ = toVec(b->getAngularVelocity());
  }
  for (Collider* c : orphans) c->world_ = nullptr;
  rb.world_ = nullptr;
  rb.body_ = nullptr;
  destroyEntry(*e);
  // Colliders that stay enabled without their body become static.
  if (unloading_) return;
  for (Collider* c : orphans)
    if (c->alive() && c->isActiveAndEnabled()) makeStaticOrTrigger(*c);
}

void PhysicsWorld::bodyModeChanged(Rigidbody& rb) {
  PhysicsEntry* e = entryOfBody(rb);
  if (!e) return;
  btRigidBody* b = e->body();
  removeFromWorld(*e);
  b->setLinearVelocity(btVector3(0, 0, 0));
  b->setAngularVelocity(btVector3(0, 0, 0));
  if (rb.isKinematic()) {
    b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    b->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    b->setCollisionFlags(b->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    b->forceActivationState(ACTIVE_TAG);
    b->setDeactivationTime(0.f);
  }
  applyMass(*e);
  // The body stays where its object is.
  b->setWorldTransform(poseOf(*e->object));
  b->setInterpolationWorldTransform(b->getWorldTransform());
  addToWorld(*e);
}

void PhysicsWorld::track(PhysicsEntry& e) {
  // The pose was just read to place the new entry, so the next move calls.
  e.world = this;
  e.object->addTransformWatcher(e);
  // Room for every entry on the list, so a step never grows it (doubled,
  // so a level of thousands of shapes does not reallocate per shape).
  if (moved_.capacity() < entries_.size()) moved_.reserve(2 * entries_.size());
}

void PhysicsWorld::entryMoved(PhysicsEntry& e) {
  if (&e == writingBack_ || e.moved) return;
  e.moved = true;
  moved_.push_back(&e);
}

void PhysicsWorld::destroyEntry(PhysicsEntry& e) {
  removeFromWorld(e);
  e.object->removeTransformWatcher(e);
  if (e.moved) moved_.erase(std::find(moved_.begin(), moved_.end(), &e));
  if (e.kind == PhysicsEntry::Kind::Body) bodies_.erase(std::find(bodies_.begin(), bodies_.end(), &e));
  for (auto it = entries_.begin(); it != entries_.end(); ++it)
    if (it->get() == &e) {
      entries_.erase(it);
      return;
    }
}

// ---- stepping ----

void PhysicsWorld::placeFromObject(PhysicsEntry& e) {
  switch (e.kind) {
    case PhysicsEntry::Kind::Static:
      e.bullet->setWorldTransform(colliderPose(*e.collider));
      world_->updateSingleAabb(e.bullet.get());
      break;
    case PhysicsEntry::Kind::Trigger: e.bullet->setWorldTransform(colliderPose(*e.collider)); break;
    case PhysicsEntry::Kind::Body: {
      btRigidBody* b = e.body();
      btTransform t = poseOf(*e.object);
      if (e.rigidbody->isKinematic()) {
        // Bullet derives the kinematic body's velocity from this move, so
        // bodies resting on it ride along.
        b->setWorldTransform(t);
      } else {
        b->setCenterOfMassTransform(t);
        b->setInterpolationWorldTransform(t);
        b->activate(true);
      }
      break;
    }
  }
}

void PhysicsWorld::syncBeforeStep() {
  // In the order the entries entered the world, as a walk of all of them
  // would place them: Bullet's pair order, and so the step, stays the same.
  std::sort(moved_.begin(), moved_.end(), [](const PhysicsEntry* a, const PhysicsEntry* b) { return a->id < b->id; });
  for (PhysicsEntry* e : moved_) {
    e->moved = false;
    placeFromObject(*e);  // reads the pose, so the next move is heard
  }
  moved_.clear();
  for (PhysicsEntry* e : bodies_) {
    const Rigidbody& rb = *e->rigidbody;
    if (rb.mass != e->appliedMass) applyMass(*e);
    if (rb.useGravity != e->appliedGravity) {
      applyGravity(*e);
      e->body()->activate(true);
    }
    if (rb.drag != e->appliedDrag || rb.angularDrag != e->appliedAngularDrag) {
      e->appliedDrag = rb.drag;
      e->appliedAngularDrag = rb.angularDrag;
      e->body()->setDamping(dampingOf(rb.drag), dampingOf(rb.angularDrag));
    }
  }
}

void PhysicsWorld::writeBack() {
  for (PhysicsEntry* e : bodies_) {
    if (e->rigidbody->isKinematic()) continue;
    const btRigidBody* b = e->body();
    if (!b->isActive()) continue;
    const btTransform& t = b->getWorldTransform();
    // The body's own entry ignores this move; entries below it (triggers
    // riding on the car) hear it and follow at the next step.
    writingBack_ = e;
    e->object->setPosition(toVec(t.getOrigin()));
    e->object->setRotation(toQuat(t.getRotation()));
    writingBack_ = nullptr;
    // Read, so that code moving the object later is heard again.
    e->object->transformVersion();
  }
}

void PhysicsWorld::fixedStep(float dt) {
  syncBeforeStep();
  world_->stepSimulation(dt, 1, dt);
  writeBack();
  ++steps_;
}

void PhysicsWorld::afterFixedStep() {
  contacts_->scan(bullet_->dispatcher);
  contacts_->dispatch();
}

void PhysicsWorld::sceneUnloading(Scene&) {
  // The scene's components leave one by one; nobody hears about it.
  unloading_ = true;
  contacts_->clear();
  while (!entries_.empty()) {
    PhysicsEntry& e = *entries_.back();
    if (e.collider) e.collider->world_ = nullptr;
    for (Collider* c : e.colliders) c->world_ = nullptr;
    if (e.rigidbody && e.kind == PhysicsEntry::Kind::Body) {
      e.rigidbody->world_ = nullptr;
      e.rigidbody->body_ = nullptr;
    }
    destroyEntry(e);
  }
  unloading_ = false;
}

bool PhysicsWorld::raycast(const Vec3& from, const Vec3& to, RayHit* hit, const Rigidbody* ignore) const {
  const btCollisionObject* skip = ignore ? ignore->bulletBody() : nullptr;
  ExactRaycast::Hit found;
  if (!ExactRaycast::closest(*world_, toBt(from), toBt(to), rayGroup(), rayMask(), skip, found)) return false;
  if (hit) fillHit(found.object, found.point, found.normal, found.fraction, found.childIndex, *hit);
  return true;
}

bool PhysicsWorld::sphereCast(const Vec3& from, const Vec3& to, float radius, RayHit* hit,
                              const Rigidbody* ignore) const {
  const btCollisionObject* skip = ignore ? ignore->bulletBody() : nullptr;
  btSphereShape ball(std::max(radius, 0.001f));
  btTransform start(btQuaternion::getIdentity(), toBt(from));
  btTransform end(btQuaternion::getIdentity(), toBt(to));
  SweepCallback cb(start.getOrigin(), end.getOrigin(), skip);
  world_->convexSweepTest(&ball, start, end, cb);
  if (!cb.hasHit()) return false;
  if (hit) fillHit(cb.m_hitCollisionObject, cb.m_hitPointWorld, cb.m_hitNormalWorld, cb.m_closestHitFraction, -1, *hit);
  return true;
}

}  // namespace bl
