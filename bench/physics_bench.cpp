// Physics cost of a level-sized world (one driving car, 200 static boxes, 20
// trigger volumes; and the same with 4,000 more static props in 40 blocks,
// as a level file's prefabs place them): Bullet stepping it alone against
// the same world stepped through our engine's physics step (vehicle kit
// input, sync, Bullet step, write-back, trigger/collision dispatch). Both
// worlds hold the same shapes with the same groups, friction and damping,
// and both cars cast the kit's wheel rays (exact per shape, never hitting
// their own chassis or a trigger), so the ratio is our layer's own cost.
// Whole frames are measured too, for scale.
// Targets: our engine at most 1.10 times Bullet alone per step, and no heap
// allocation per steady-state step in our layer.
#include <benchmark/benchmark.h>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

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
#include "platform/vehicle/VehicleRaycaster.h"

namespace {

using namespace bl;

constexpr float kStep = 0.02f;
constexpr int kBoxes = 200;
constexpr int kTriggers = 20;
constexpr int kWarmUpSteps = 300;
// The crowded variant: props on a grid outside the driving circle, in
// blocks of 100 under one parent each.
constexpr int kPropBlocks = 40;
constexpr int kPropsPerBlock = 100;
constexpr float kFriction = 0.6f;         // the engine's default
constexpr float kCarAngularDrag = 0.05f;  // a Rigidbody's default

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
// Block b's corner, and prop p's place in it.
Vec3 blockAt(int b) {
  return {-150.f + 30.f * static_cast<float>(b % 10), 0.f, 100.f + 30.f * static_cast<float>(b / 10)};
}
Vec3 propAt(int p) { return {2.5f * static_cast<float>(p % 10), 0.5f, 2.5f * static_cast<float>(p / 10)}; }

// ---- Bullet alone ----

struct BareWorld {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btGhostPairCallback ghostPairs;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::unique_ptr<VehicleRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;
  btRigidBody* chassis = nullptr;

  // A static shape or trigger of its own (as every collider has).
  btCollisionObject& addStatic(const btVector3& halfExtents, const btVector3& at, bool trigger) {
    shapes.push_back(std::make_unique<btBoxShape>(halfExtents));
    btCollisionShape* shape = shapes.back().get();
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
    o->setFriction(kFriction);
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    if (trigger)
      world.addCollisionObject(
          o.get(), btBroadphaseProxy::SensorTrigger,
          btBroadphaseProxy::AllFilter & ~(btBroadphaseProxy::StaticFilter | btBroadphaseProxy::SensorTrigger));
    else
      world.addCollisionObject(
          o.get(), btBroadphaseProxy::StaticFilter,
          btBroadphaseProxy::AllFilter & ~(btBroadphaseProxy::StaticFilter | btBroadphaseProxy::KinematicFilter |
                                           btBroadphaseProxy::SensorTrigger));
    objects.push_back(std::move(o));
    return *objects.back();
  }

  explicit BareWorld(bool props = false) {
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(false);
    broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
    addStatic(btVector3(200, 0.5f, 200), btVector3(0, -0.5f, 0), false);
    for (int i = 0; i < kBoxes; ++i) {
      Vec3 p = boxAt(i);
      addStatic(btVector3(1, 1, 1), btVector3(p.x, p.y, p.z), false);
    }
    for (int i = 0; i < kTriggers; ++i) {
      Vec3 p = triggerAt(i);
      addStatic(btVector3(2, 1, 2), btVector3(p.x, p.y, p.z), true);
    }
    if (props) {
      for (int b = 0; b < kPropBlocks; ++b)
        for (int i = 0; i < kPropsPerBlock; ++i) {
          Vec3 p = blockAt(b) + propAt(i);
          addStatic(btVector3(0.5f, 0.5f, 0.5f), btVector3(p.x, p.y, p.z), false);
        }
    }
    // The engine's compound: a plain list of children, no tree.
    auto compound = std::make_unique<btCompoundShape>(false, 1);
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.9f, 0.3f, 2.1f)));
    compound->addChildShape(btTransform::getIdentity(), shapes.back().get());
    btVector3 inertia;
    compound->calculateLocalInertia(1200.f, inertia);
    auto body = std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(1200.f, nullptr, compound.get(), inertia));
    shapes.push_back(std::move(compound));
    body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.8f, 0)));
    body->setActivationState(DISABLE_DEACTIVATION);
    body->setFriction(kFriction);
    body->setDamping(0.f, 1.f - std::exp(-kCarAngularDrag));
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
    raycaster = std::make_unique<VehicleRaycaster>(world, *chassis);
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
  explicit EngineWorld(bool props = false) {
    scenes.add("Level", [props](Scene& s) {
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
      for (int b = 0; props && b < kPropBlocks; ++b) {
        Object& block = s.addRoot("Block" + std::to_string(b));
        block.setLocalPosition(blockAt(b));
        for (int i = 0; i < kPropsPerBlock; ++i) {
          Object& prop = block.addChild("Prop" + std::to_string(i));
          prop.setLocalPosition(propAt(i));
          prop.addComponent<BoxCollider>();
        }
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

// Wheel rays alone, for the record: the kit's exact ray against Bullet's
// own ray test with its GJK convex cast (what the kit used before), the
// same four rays from the car's hard points, alternated.
struct GjkWheelRay : btCollisionWorld::ClosestRayResultCallback {
  GjkWheelRay(const btVector3& from, const btVector3& to, const btCollisionObject* chassis)
      : ClosestRayResultCallback(from, to), chassis_(chassis) {
    m_collisionFilterMask = btBroadphaseProxy::AllFilter & ~btBroadphaseProxy::SensorTrigger;
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return proxy->m_clientObject != chassis_ && ClosestRayResultCallback::needsCollision(proxy);
  }
  const btCollisionObject* chassis_;
};

void BM_WheelRays(benchmark::State& state) {
  BareWorld w;
  warmUp(w);
  btVector3 from[4], to[4];
  for (int i = 0; i < 4; ++i) {
    const btWheelInfo& wheel = w.vehicle->getWheelInfo(i);
    from[i] = wheel.m_raycastInfo.m_hardPointWS;
    to[i] = from[i] + wheel.m_raycastInfo.m_wheelDirectionWS * (wheel.getSuspensionRestLength() + wheel.m_wheelsRadius);
  }
  using Clock = std::chrono::steady_clock;
  Clock::duration exact{}, gjk{};
  int agree = 0, rays = 0;
  for (auto _ : state) {
    for (int i = 0; i < 4; ++i) {
      btVehicleRaycaster::btVehicleRaycasterResult result;
      auto t0 = Clock::now();
      const bool hit = w.raycaster->castRay(from[i], to[i], result) != nullptr;
      auto t1 = Clock::now();
      GjkWheelRay ray(from[i], to[i], w.chassis);
      w.world.rayTest(from[i], to[i], ray);
      auto t2 = Clock::now();
      exact += t1 - t0;
      gjk += t2 - t1;
      ++rays;
      // The same ground, at the same distance to a tenth of a millimetre.
      const float length = (to[i] - from[i]).length();
      if (hit == ray.hasHit() && (!hit || std::fabs(result.m_distFraction - ray.m_closestHitFraction) * length < 1e-4f))
        ++agree;
    }
  }
  const double n = static_cast<double>(rays);
  state.counters["exact_ns_per_ray"] = std::chrono::duration<double, std::nano>(exact).count() / n;
  state.counters["gjk_ns_per_ray"] = std::chrono::duration<double, std::nano>(gjk).count() / n;
  state.counters["agreeing_share"] = agree / n;
}
BENCHMARK(BM_WheelRays)->Unit(benchmark::kMicrosecond);

// Both worlds stepped in turn in one loop, so machine noise hits both alike:
// the ratio is the number to read. Allocations are split: Bullet allocates
// on its own when a new pair meets a compound shape or a ghost's overlap list
// grows (in both worlds); our_allocs_per_step counts the kit's input step
// and the callback dispatch, which must stay at 0.
void BM_EngineOverBullet(benchmark::State& state) {
  const bool props = state.range(0) != 0;
  BareWorld bare(props);
  EngineWorld ours(props);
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
BENCHMARK(BM_EngineOverBullet)->ArgName("props")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
