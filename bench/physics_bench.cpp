// Physics cost of a level-sized world (one driving car, 200 static boxes, 20
// trigger volumes): Bullet stepping it alone against the same world stepped
// through our engine's physics step (vehicle kit input, sync, Bullet step,
// write-back, trigger/collision dispatch). Whole frames are measured too,
// for scale.
// Targets: our engine at most 1.10 times Bullet alone per step, and no heap
// allocation per steady-state step in our layer.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "AllocCounter.h"
#include "platform/Behaviour.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleKit.h"

namespace {

using namespace bl;

constexpr float kStep = 0.02f;
constexpr int kBoxes = 200;
constexpr int kTriggers = 20;
constexpr int kWarmUpSteps = 300;

// Where the level's pieces stand: boxes on a ring round the driving area,
// triggers on the car's circle so it keeps entering and leaving them.
Vec3 boxAt(int i) {
  float a = 6.2831853f * static_cast<float>(i) / kBoxes;
  float r = 70.f + 10.f * static_cast<float>(i % 3);
  return {r * std::cos(a), 1.f, r * std::sin(a)};
}
Vec3 triggerAt(int i) {
  float a = 6.2831853f * static_cast<float>(i) / kTriggers;
  return {-12.f + 12.f * std::cos(a), 1.f, 12.f * std::sin(a)};
}

// ---- Bullet alone ----

// Wheel rays that see static shapes and skip trigger volumes (Bullet's
// default raycaster only accepts rigid bodies and stops at ghosts).
struct SolidRaycaster : btVehicleRaycaster {
  explicit SolidRaycaster(btCollisionWorld& w) : world(w) {}
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    btCollisionWorld::ClosestRayResultCallback ray(from, to);
    ray.m_collisionFilterMask = btBroadphaseProxy::AllFilter & ~btBroadphaseProxy::SensorTrigger;
    ray.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;  // as the kit's wheels
    world.rayTest(from, to, ray);
    if (!ray.hasHit() || ray.m_collisionObject == chassis) return nullptr;
    result.m_hitPointInWorld = ray.m_hitPointWorld;
    result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
    result.m_distFraction = ray.m_closestHitFraction;
    return const_cast<btCollisionObject*>(ray.m_collisionObject);
  }
  btCollisionWorld& world;
  const btCollisionObject* chassis = nullptr;
};

struct BareWorld {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btGhostPairCallback ghostPairs;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::unique_ptr<SolidRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;
  btRigidBody* chassis = nullptr;

  btCollisionObject& addStatic(btCollisionShape* shape, const btVector3& at, bool trigger) {
    std::unique_ptr<btCollisionObject> o;
    if (trigger) {
      o = std::make_unique<btGhostObject>();
      o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      o->setActivationState(DISABLE_DEACTIVATION);
    } else {
      o = std::make_unique<btCollisionObject>();
      o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
      // As the engine does: static shapes asleep, so their bounds are not
      // recomputed every step (about a third of the step otherwise).
      o->setActivationState(ISLAND_SLEEPING);
    }
    o->setCollisionShape(shape);
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    if (trigger)
      world.addCollisionObject(o.get(), btBroadphaseProxy::SensorTrigger,
                               btBroadphaseProxy::AllFilter & ~(btBroadphaseProxy::StaticFilter | btBroadphaseProxy::SensorTrigger));
    else
      world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                               btBroadphaseProxy::AllFilter & ~btBroadphaseProxy::StaticFilter);
    objects.push_back(std::move(o));
    return *objects.back();
  }

  BareWorld() {
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(false);
    broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(200, 0.5f, 200)));
    addStatic(shapes.back().get(), btVector3(0, -0.5f, 0), false);
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(1, 1, 1)));
    for (int i = 0; i < kBoxes; ++i) {
      Vec3 p = boxAt(i);
      addStatic(shapes.back().get(), btVector3(p.x, p.y, p.z), false);
    }
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(2, 1, 2)));
    for (int i = 0; i < kTriggers; ++i) {
      Vec3 p = triggerAt(i);
      addStatic(shapes.back().get(), btVector3(p.x, p.y, p.z), true);
    }
    auto compound = std::make_unique<btCompoundShape>();
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.9f, 0.3f, 2.1f)));
    compound->addChildShape(btTransform::getIdentity(), shapes.back().get());
    btVector3 inertia;
    compound->calculateLocalInertia(1200.f, inertia);
    auto body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1200.f, nullptr, compound.get(), inertia));
    shapes.push_back(std::move(compound));
    body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.8f, 0)));
    body->setActivationState(DISABLE_DEACTIVATION);
    chassis = body.get();
    world.addRigidBody(chassis);
    objects.push_back(std::move(body));
    // The kit's default tuning, so both cars handle alike.
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = 30.f;
    tuning.m_suspensionCompression = 4.4f;
    tuning.m_suspensionDamping = 2.3f;
    tuning.m_maxSuspensionTravelCm = 25.f;
    tuning.m_frictionSlip = 2.f;
    tuning.m_maxSuspensionForce = 1200.f * 9.81f * 4.f;
    raycaster = std::make_unique<SolidRaycaster>(world);
    raycaster->chassis = chassis;
    vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis, raycaster.get());
    vehicle->setCoordinateSystem(0, 1, 2);
    const btVector3 wheels[4] = {{-0.8f, 0, 1.3f}, {0.8f, 0, 1.3f}, {-0.8f, 0, -1.3f}, {0.8f, 0, -1.3f}};
    for (int i = 0; i < 4; ++i)
      vehicle->addWheel(wheels[i], btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.35f, 0.35f, tuning, i < 2)
          .m_rollInfluence = 0.1f;
    world.addAction(vehicle.get());
  }

  ~BareWorld() {
    world.removeAction(vehicle.get());
    for (auto& o : objects) world.removeCollisionObject(o.get());
  }

  void step() {
    // Round the same circle as the engine's car: 30 km/h, the wheels turned
    // as the kit turns them for steer -0.4 at that speed (11.5 degrees).
    const float speed = vehicle->getCurrentSpeedKmHour();
    for (int i = 0; i < 4; ++i) {
      vehicle->applyEngineForce(i >= 2 && speed < 30.f ? 2500.f : 0.f, i);
      vehicle->setBrake(0.f, i);
      if (i < 2) vehicle->setSteeringValue(-0.2f, i);
    }
    world.stepSimulation(kStep, 1, kStep);
  }
};

// ---- the same through our engine ----

class TriggerCounter : public Behaviour {
 public:
  int events = 0;
  void onTriggerEnter(Collider&) override { ++events; }
  void onTriggerStay(Collider&) override { ++events; }
  void onTriggerExit(Collider&) override { ++events; }
};

class CrashCounter : public Behaviour {
 public:
  int hits = 0;
  void onCollisionEnter(const Collision&) override { ++hits; }
  void onTriggerEnter(Collider&) override { ++hits; }
};

struct EngineWorld {
  CodeSceneSource scenes;
  Engine engine;
  EngineWorld() {
    scenes.add("Level", [](Scene& s) {
      Object& g = s.addRoot("Ground");
      g.setLocalPosition({0, -0.5f, 0});
      g.addComponent<BoxCollider>()->size = {400, 1, 400};
      for (int i = 0; i < kBoxes; ++i) {
        Object& b = s.addRoot("Box" + std::to_string(i));
        b.setLocalPosition(boxAt(i));
        b.addComponent<BoxCollider>()->size = {2, 2, 2};
      }
      for (int i = 0; i < kTriggers; ++i) {
        Object& t = s.addRoot("Trigger" + std::to_string(i));
        t.setLocalPosition(triggerAt(i));
        auto* c = t.addComponent<BoxCollider>();
        c->size = {4, 2, 4};
        c->isTrigger = true;
        t.addComponent<TriggerCounter>();
      }
      Object& car = s.addRoot("Car");
      car.setTag("Player");
      car.setLocalPosition({0, 0.8f, 0});
      car.addComponent<Rigidbody>()->mass = 1200.f;
      car.addComponent<BoxCollider>()->size = {1.8f, 0.6f, 4.2f};
      auto* v = car.addComponent<VehicleController>();
      v->topSpeed = 30.f;
      car.addComponent<CrashCounter>();
    });
    engine.setSceneSource(&scenes);
    engine.loadSceneNow("Level");
    engine.input().setDriving({.throttle = 0.5f, .brake = 0.f, .steer = -0.4f, .handbrake = 0.f});
    engine.runFrame(kStep);  // the kit merges the input
  }
  // One physics step as the frame loop runs it: the kit hands the car its
  // input, the world steps Bullet and syncs, then the callbacks run.
  void step() {
    kit.fixedStep(kStep);
    physics.fixedStep(kStep);
    physics.afterFixedStep();
  }
  // A whole frame of one physics step (all subsystems, all behaviours).
  void frame() { engine.runFrame(kStep); }
  VehicleKit& kit = engine.system<VehicleKit>();
  PhysicsWorld& physics = engine.system<PhysicsWorld>();
};

template <class World>
void warmUp(World& w) {
  for (int i = 0; i < kWarmUpSteps; ++i) w.step();
}

void BM_BulletAlone(benchmark::State& state) {
  BareWorld w;
  warmUp(w);
  const uint64_t before = bench::allocations();
  for (auto _ : state) w.step();
  state.counters["allocs_per_step"] =
      static_cast<double>(bench::allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BulletAlone)->Unit(benchmark::kMicrosecond);

void BM_ThroughEngine(benchmark::State& state) {
  EngineWorld w;
  warmUp(w);
  const uint64_t before = bench::allocations();
  for (auto _ : state) w.step();
  state.counters["allocs_per_step"] =
      static_cast<double>(bench::allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ThroughEngine)->Unit(benchmark::kMicrosecond);

// For scale: whole frames (every subsystem and behaviour) of one step each.
void BM_EngineFrame(benchmark::State& state) {
  EngineWorld w;
  for (int i = 0; i < kWarmUpSteps; ++i) w.frame();
  const uint64_t before = bench::allocations();
  for (auto _ : state) w.frame();
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

// Both worlds stepped in turn in one loop, so machine noise hits both alike:
// the ratio is the number to read. Allocations are split: Bullet allocates
// on its own when a new pair meets a compound shape or a ghost's overlap list
// grows (in both worlds); our_allocs_per_step counts the kit's input step
// and the callback dispatch, which must stay at 0.
void BM_EngineOverBullet(benchmark::State& state) {
  BareWorld bare;
  EngineWorld ours;
  warmUp(bare);
  warmUp(ours);
  using Clock = std::chrono::steady_clock;
  Clock::duration bareTime{}, oursTime{};
  uint64_t bareAllocs = 0, stepAllocs = 0, ourAllocs = 0;
  for (auto _ : state) {
    uint64_t a0 = bench::allocations();
    auto t0 = Clock::now();
    bare.step();
    auto t1 = Clock::now();
    uint64_t a1 = bench::allocations();
    ours.kit.fixedStep(kStep);
    uint64_t a2 = bench::allocations();
    ours.physics.fixedStep(kStep);
    uint64_t a3 = bench::allocations();
    ours.physics.afterFixedStep();
    auto t2 = Clock::now();
    uint64_t a4 = bench::allocations();
    bareTime += t1 - t0;
    oursTime += t2 - t1;
    bareAllocs += a1 - a0;
    stepAllocs += a3 - a2;
    ourAllocs += (a2 - a1) + (a4 - a3);
  }
  const double n = static_cast<double>(state.iterations());
  const double bareNs = std::chrono::duration<double, std::nano>(bareTime).count() / n;
  const double oursNs = std::chrono::duration<double, std::nano>(oursTime).count() / n;
  state.counters["bullet_ns_per_step"] = bareNs;
  state.counters["engine_ns_per_step"] = oursNs;
  state.counters["ratio"] = oursNs / bareNs;
  state.counters["bullet_allocs_per_step"] = static_cast<double>(bareAllocs) / n;
  state.counters["engine_step_allocs_per_step"] = static_cast<double>(stepAllocs) / n;
  state.counters["our_allocs_per_step"] = static_cast<double>(ourAllocs) / n;
}
BENCHMARK(BM_EngineOverBullet)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
