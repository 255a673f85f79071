// Drives the car: pedals and steering become engine force, brakes and wheel
// angles on Bullet's raycast vehicle, through the gearbox and the torque
// curve; the engine sound follows the revs.
#include "platform/vehicle/VehicleController.h"

#include <btBulletDynamicsCommon.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/Reflect.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleKit.h"
#include "platform/vehicle/VehicleRaycaster.h"

namespace bl {
namespace {

constexpr float kPi = 3.14159265358979f;
// Below this speed (km/h) the car counts as standing; with no pedal the
// brakes hold it. The automatic box changes direction once the car has
// stood for kStandSeconds with the other pedal held, so braking to a stop
// does not throw it straight into reverse.
constexpr float kStandstillKmh = 1.f;
constexpr float kStandSeconds = 0.2f;
constexpr float kHoldKmh = 1.5f;

float clamp01(float v) { return v < 0.f ? 0.f : v > 1.f ? 1.f : v; }
float clampUnit(float v) { return v < -1.f ? -1.f : v > 1.f ? 1.f : v; }
btVector3 toBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
Vec3 toVec(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }

}  // namespace

VehicleController::VehicleController() = default;
// The physics world holds a plain pointer to the vehicle as an action, so it has to be taken out
// before the members are destroyed.
VehicleController::~VehicleController() { dropVehicle(); }

void VehicleController::changeGear(int gear) {
  // The message names targetGear() because during a change gear() would still be the old gear, not
  // the one the box will end up in.
  if (!gearbox_.changeGear(gear))
    engine().log("vehicle " + object().path() + ": no gear " + std::to_string(gear) + "; the gear stays " +
                 std::to_string(gearbox_.targetGear()));
}

// Signed: Bullet gives a negative speed when the car moves backwards, and the reverse limit and
// the parking sensors rely on that.
float VehicleController::speedKmh() const { return vehicle_ ? vehicle_->getCurrentSpeedKmHour() : 0.f; }

int VehicleController::wheelsOnGround() const {
  if (!vehicle_) return 0;
  int n = 0;
  for (int i = 0; i < vehicle_->getNumWheels(); ++i)
    if (vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact) ++n;
  return n;
}

// Reports the worst wheel on the ground. Bullet's m_skidInfo is 1 at full grip and falls as a
// wheel slides, so a lowest value of 0.7 gives a slip of 0.3. Wheels in the air are skipped, and a
// car wholly off the ground reports 0.
float VehicleController::slip() const {
  if (!vehicle_) return 0.f;
  float grip = 1.f;
  for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
    const btWheelInfo& w = vehicle_->getWheelInfo(i);
    if (w.m_raycastInfo.m_isInContact) grip = std::min(grip, w.m_skidInfo);
  }
  return clamp01(1.f - grip);
}

bool VehicleController::chassisBounds(Vec3& centre, Vec3& halfExtents) const {
  // The solid colliders that move with the car, each as the box round it,
  // in the car's own frame (the body's frame: its position and rotation).
  const Object& car = object();
  const Rigidbody* body = this->body();
  if (!body) return false;
  // Only the list of colliders is cached; their sizes and transforms are read on each call. The
  // list holds plain pointers, so treeVersion() has to change whenever a listed object or collider
  // goes away.
  if (body != boundsBody_ || engine().treeVersion() != boundsTree_) {
    // The enabled colliders of active objects moving with the body, down
    // to (not into) the next body below.
    boundsParts_.clear();
    // The lambda receives itself as self because a lambda cannot name itself to recurse.
    auto visit = [&](auto& self, const Object& o) -> void {
      if (!o.activeInHierarchy()) return;
      for (const auto& c : o.components()) {
        const auto* col = dynamic_cast<const Collider*>(c.get());
        if (!col || !col->enabled() || col->attachedRigidbody() != body) continue;
        // The kind is stored with the collider so that later calls can use static_cast instead of
        // testing types again. Colliders of other kinds do not count towards the bounds.
        if (dynamic_cast<const BoxCollider*>(col)) boundsParts_.push_back({&o, col, Solid::Box});
        else if (dynamic_cast<const SphereCollider*>(col)) boundsParts_.push_back({&o, col, Solid::Sphere});
        else if (dynamic_cast<const CapsuleCollider*>(col)) boundsParts_.push_back({&o, col, Solid::Capsule});
        else if (dynamic_cast<const CylinderCollider*>(col)) boundsParts_.push_back({&o, col, Solid::Cylinder});
      }
      for (const auto& child : o.children())
        if (!child->getComponent<Rigidbody>()) self(self, *child);
    };
    visit(visit, car);
    boundsBody_ = body;
    boundsTree_ = engine().treeVersion();
  }
  // Built from position and rotation without scale, so the result stays in world units even when
  // the car object is scaled; the scale of a part comes in through localToWorld().
  const Mat4 toCar =
      glm::inverse(glm::translate(Mat4(1.f), car.position()) * glm::mat4_cast(glm::normalize(car.rotation())));
  // Starts as an inside-out box, so the first corner sets both ends. If no solid collider is found
  // it stays inside out, and the check after the loop returns false.
  Vec3 low(std::numeric_limits<float>::max()), high(-std::numeric_limits<float>::max());
  for (const BoundsPart& part : boundsParts_) {
    const Collider* col = part.collider;
    // Tested here and not when the list is built, so switching a collider to a trigger takes
    // effect without a rebuild.
    if (col->isTrigger) continue;
    Vec3 half(0.f);
    switch (part.solid) {
      case Solid::Box: half = static_cast<const BoxCollider*>(col)->size * 0.5f; break;
      case Solid::Sphere: half = Vec3(static_cast<const SphereCollider*>(col)->radius); break;
      case Solid::Capsule: {
        const auto* cap = static_cast<const CapsuleCollider*>(col);
        half = Vec3(cap->radius, cap->height * 0.5f, cap->radius);
        break;
      }
      case Solid::Cylinder: {
        const auto* cyl = static_cast<const CylinderCollider*>(col);
        half = Vec3(cyl->radius, cyl->height * 0.5f, cyl->radius);
        break;
      }
    }
    // The shape's corners through its object's transform into the car's frame.
    const Mat4 m = toCar * part.object->localToWorld();
    for (int k = 0; k < 8; ++k) {
      // The three bits of k pick the signs: k = 5 is binary 101 and gives +x, -y, +z. All eight
      // corners are needed because a turned part can reach furthest with any of them.
      const Vec3 corner = col->center + half * Vec3(k & 1 ? 1.f : -1.f, k & 2 ? 1.f : -1.f, k & 4 ? 1.f : -1.f);
      const Vec3 p(m * Vec4(corner, 1.f));
      low = glm::min(low, p);
      high = glm::max(high, p);
    }
  }
  if (!(low.x <= high.x)) return false;
  centre = (low + high) * 0.5f;
  halfExtents = (high - low) * 0.5f;
  return true;
}

// Returns the first problem found, or an empty string when there is none. The comparisons are
// written as negations so that a NaN fails them too.
std::string VehicleController::validate() const {
  // The order matters as well as the count: physicsStep() steers wheels 0 and 1 and puts the
  // handbrake on 2 and 3.
  if (wheelPositions.size() != 4)
    return "wheelPositions must list four wheels (front-left, front-right, rear-left, rear-right)";
  if (!wheelModels.empty() && wheelModels.size() != wheelPositions.size())
    return "wheelModels and wheelPositions differ in length";
  if (gearRatios.empty()) return "gearRatios must hold at least the first gear";
  for (float r : gearRatios)
    if (!(r > 0.f)) return "gearRatios must all be above 0";
  if (!(wheelRadius > 0.f)) return "wheelRadius must be above 0";
  if (!(maxRpm > idleRpm)) return "maxRpm must be above idleRpm";
  if (driveWheels < 0 || driveWheels > 2) return "driveWheels must be 0 (rear), 1 (front) or 2 (all)";
  // Rising values keep the divisor b.x - a.x in torqueShare() above zero.
  for (size_t i = 1; i < torqueCurve.size(); ++i)
    if (!(torqueCurve[i].x > torqueCurve[i - 1].x)) return "torqueCurve rpm values must rise";
  return {};
}

// The gearbox keeps its own copies, so a field changed later does not reach it until this runs
// again.
void VehicleController::applyGearboxSettings() {
  gearbox_.forwardRatios = gearRatios;
  gearbox_.reverseRatio = reverseRatio;
  gearbox_.changeSeconds = gearChangeTime;
  gearbox_.shiftUpRpm = shiftUpRpm;
  gearbox_.shiftDownRpm = shiftDownRpm;
}

// The Bullet vehicle is not built here; ensureVehicle() does that on the first physics step that
// finds a Bullet body.
void VehicleController::onEnabled() {
  applyGearboxSettings();
  rpm_ = idleRpm;
  kit_ = &engine().system<VehicleKit>();
  kit_->addVehicle(*this);
}

void VehicleController::onDisabled() {
  dropVehicle();
  if (kit_) kit_->removeVehicle(*this);
  kit_ = nullptr;
}

Rigidbody* VehicleController::body() const { return object().getComponent(body_); }

// Called at the start of each physics step. It builds the vehicle on first use and rebuilds it
// when the Rigidbody has a different Bullet body, since the old vehicle still points at the old
// one. Returns false while there is no body to drive.
bool VehicleController::ensureVehicle() {
  auto* rb = body();
  btRigidBody* body = rb ? rb->bulletBody() : nullptr;
  if (body != chassis_) dropVehicle();
  if (!body) return false;
  if (vehicle_) return true;
  auto& physics = engine().system<PhysicsWorld>();
  btDiscreteDynamicsWorld& world = physics.bulletWorld();
  btRaycastVehicle::btVehicleTuning tuning;
  tuning.m_suspensionStiffness = suspensionStiffness;
  tuning.m_suspensionCompression = suspensionCompression;
  tuning.m_suspensionDamping = suspensionDamping;
  tuning.m_maxSuspensionTravelCm = suspensionTravel * 100.f;
  tuning.m_frictionSlip = wheelGrip;
  // Newtons per wheel; well above the car's share of its own weight.
  tuning.m_maxSuspensionForce = std::max(rb->mass, 1.f) * 9.81f * 4.f;
  // The vehicle keeps a plain pointer to the raycaster, so the raycaster has to outlive it;
  // dropVehicle() destroys them in that order.
  raycaster_ = std::make_unique<VehicleRaycaster>(world, *body);
  vehicle_ = std::make_unique<btRaycastVehicle>(tuning, body, raycaster_.get());
  // +X right, +Y up, +Z forward, as every object.
  vehicle_->setCoordinateSystem(0, 1, 2);
  const size_t wheels = std::min<size_t>(wheelPositions.size(), 4);
  for (size_t i = 0; i < wheels; ++i) {
    // Bullet copies the tuning into the wheel here, so later changes to the suspension fields wait
    // for a rebuild. wheelGrip is the exception, as physicsStep() writes it again each step.
    btWheelInfo& w = vehicle_->addWheel(toBt(wheelPositions[i]), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                        suspensionRestLength, wheelRadius, tuning, i < 2);
    w.m_rollInfluence = rollInfluence;
  }
  // Bullet does not move a sleeping body when engine force is applied, so a parked car would not
  // pull away if it were allowed to sleep.
  body->setActivationState(DISABLE_DEACTIVATION);
  world.addAction(vehicle_.get());
  chassis_ = body;
  physics_ = Ref<PhysicsWorld>(&physics);
  return true;
}

// The action leaves the world before the vehicle is freed, or the next world step would use a dead
// pointer. Calling this with no vehicle built is harmless.
void VehicleController::dropVehicle() {
  if (vehicle_) {
    if (PhysicsWorld* world = physics_.get()) world->bulletWorld().removeAction(vehicle_.get());
    vehicle_.reset();
  }
  raycaster_.reset();
  chassis_ = nullptr;
  physics_.reset();
}

// Linear between neighbouring points and flat beyond both ends; an empty curve means full torque
// at all revs. With points (1000, 0.5) and (3000, 1.0), 2000 rpm gives 0.75.
float VehicleController::torqueShare(float rpm) const {
  if (torqueCurve.empty()) return 1.f;
  if (rpm <= torqueCurve.front().x) return torqueCurve.front().y;
  for (size_t i = 1; i < torqueCurve.size(); ++i) {
    const Vec2& a = torqueCurve[i - 1];
    const Vec2& b = torqueCurve[i];
    if (rpm <= b.x) return a.y + (b.y - a.y) * (rpm - a.x) / (b.x - a.x);
  }
  return torqueCurve.back().y;
}

// Sets forces, brakes and steering on the Bullet vehicle, which applies them when the world steps.
// The order counts: the gearbox advances first, the pedals are then given their meaning, and revs,
// engine force and brakes follow from both.
void VehicleController::physicsStep(const DrivingInput& input, float dt) {
  if (!ensureVehicle()) return;
  auto* rb = body();
  const int wheels = vehicle_->getNumWheels();
  // Bullet keeps the last values set on a wheel, so they are cleared here; otherwise an old engine
  // force would still be set when the body becomes dynamic again.
  if (rb->isKinematic()) {
    for (int i = 0; i < wheels; ++i) {
      vehicle_->applyEngineForce(0.f, i);
      vehicle_->setBrake(0.f, i);
    }
    drivePedal_ = 0.f;
    braking_ = false;
    return;
  }
  const float speed = vehicle_->getCurrentSpeedKmHour();
  gearbox_.update(dt);

  const float throttle = clamp01(input.throttle);
  const float brake = clamp01(input.brake);
  const float handbrake = clamp01(input.handbrake);
  float drive = throttle;
  float stop = brake;
  // In semi-automatic mode direction changes come only through changeGear() and the pedals keep
  // their meaning, so the throttle also drives in reverse.
  if (!semiAutomatic_) {
    standingSeconds_ = std::fabs(speed) < kStandstillKmh ? standingSeconds_ + dt : 0.f;
    const bool standing = standingSeconds_ >= kStandSeconds;
    // The target gear is used, not the engaged one, so a change already under way is not asked for
    // again on each step.
    const int target = gearbox_.targetGear();
    if (target >= 0 && standing && brake > 0.1f && throttle < 0.1f) gearbox_.changeGear(-1);
    else if (target < 0 && standing && throttle > 0.1f && brake < 0.1f) gearbox_.changeGear(0);
    // In reverse the brake pedal drives and the throttle stops the car. The swap follows the
    // target gear, so it already holds while the box is between gears.
    if (gearbox_.targetGear() < 0) std::swap(drive, stop);
  }
  drivePedal_ = drive;
  braking_ = stop > 0.01f;

  // Revs: tied to the driven wheels while a gear is engaged, free otherwise.
  const float ratio = gearbox_.ratio();
  // Speed in metres per second over the wheel's circumference, times 60. At 36 km/h with a 0.35 m
  // radius that is about 273 rpm; a ratio of 2 and a final drive of 4 turn it into about 2183
  // engine rpm.
  const float wheelRpm = std::fabs(speed) / 3.6f / (2.f * kPi * wheelRadius) * 60.f;
  const float geared = wheelRpm * std::fabs(ratio) * finalDrive;
  if (ratio != 0.f) {
    rpm_ = std::max(idleRpm, geared);
  } else {
    // In neutral full pedal aims 60 % of the way from idle to maxRpm: with 1000 and 6000 that is
    // 4000. The revs close 12 % of the gap in a 0.02 s step, and the cap at 1 keeps a long step
    // from overshooting.
    float freeRpm = idleRpm + drive * (maxRpm - idleRpm) * 0.6f;
    rpm_ += (freeRpm - rpm_) * std::min(1.f, 6.f * dt);
  }
  // Skipped in reverse and between gears. ratio was read earlier, so a shift started here still
  // drives this step with the old gear.
  if (ratio > 0.f) gearbox_.autoShift(rpm_);

  float force = 0.f;
  // geared is not capped, so it acts as the rev limiter: the engine stops pushing once the wheels
  // would turn it at maxRpm or faster.
  if (ratio != 0.f && drive > 0.01f && geared < maxRpm) {
    const bool forward = ratio > 0.f;
    const bool overTop = forward ? speed >= topSpeed : -speed >= reverseTopSpeed;
    // Torque at the wheels divided by the radius is the push on the road: 200 Nm at full pedal and
    // full torque share, with ratio 2, final drive 4 and a 0.4 m wheel, gives 4000 N.
    if (!overTop)
      force = engineTorque * torqueShare(rpm_) * drive * std::fabs(ratio) * finalDrive / wheelRadius *
              (forward ? 1.f : -1.f);
  }
  rpm_ = std::min(rpm_, maxRpm);

  const float mass = std::max(rb->mass, 1.f);
  float brakeImpulse = 0.f;  // per wheel, newton seconds this step
  // Bullet takes brakes as an impulse per step, hence the factor dt: 8000 N over four wheels in
  // 0.02 s is 40 newton seconds each. The stopping pedal overrides the driving one, so the car
  // never pushes against its own brakes.
  if (stop > 0.01f) {
    brakeImpulse = brakeForce * stop / static_cast<float>(wheels) * dt;
    force = 0.f;
  } else if (drive < 0.05f && std::fabs(speed) < kHoldKmh) {
    brakeImpulse = brakeForce / static_cast<float>(wheels) * dt;
  } else if (force == 0.f) {
    // Coasting, including between gears and at the rev or speed limit. Scaled by mass,
    // rollingResistance acts as a deceleration, so it slows heavy and light cars alike.
    brakeImpulse = rollingResistance * mass / static_cast<float>(wheels) * dt;
  }

  int driven = 0;
  // The force is split among the driven wheels, so driveWheels changes where the car is pushed and
  // not how hard: 4000 N is 2000 each on two wheels or 1000 each on four.
  auto isDriven = [&](int i) { return driveWheels == 2 || (driveWheels == 1 ? i < 2 : i >= 2); };
  for (int i = 0; i < wheels; ++i)
    if (isDriven(i)) ++driven;

  // Steering: the lock shrinks with speed; the wheels turn at steerSpeed.
  const float share = clamp01(std::fabs(speed) / std::max(highSteerSpeed, 1.f));
  // With 35 degrees at rest, 10 at speed and highSteerSpeed 100, the lock at 50 km/h is 22.5
  // degrees.
  const float lock = maxSteerAngle + (highSpeedSteerAngle - maxSteerAngle) * share;
  const float wanted = clampUnit(input.steer) * lock;
  const float turn = steerSpeed * dt;
  // Moves towards the wanted angle by at most turn: at 120 degrees per second and a 0.02 s step,
  // 2.4 degrees.
  steerDegrees_ += std::max(-turn, std::min(turn, wanted - steerDegrees_));

  for (int i = 0; i < wheels; ++i) {
    btWheelInfo& w = vehicle_->getWheelInfo(i);
    const bool rear = i >= 2;
    float wheelForce = isDriven(i) && driven > 0 ? force / static_cast<float>(driven) : 0.f;
    float wheelBrake = brakeImpulse;
    // Written on each step so that rear grip comes back as soon as the handbrake is released.
    w.m_frictionSlip = wheelGrip;
    if (rear && handbrake > 0.01f) {
      // The handbrake locks the rear wheels and lets them slide.
      wheelForce = 0.f;
      // Half for each rear wheel, on top of the pedal brake. A full handbrake also leaves the
      // wheel 60 % of its grip.
      wheelBrake += handbrakeForce * handbrake * 0.5f * dt;
      w.m_frictionSlip = wheelGrip * (1.f - 0.4f * handbrake);
    }
    vehicle_->applyEngineForce(wheelForce, i);
    vehicle_->setBrake(wheelBrake, i);
    if (i < 2) vehicle_->setSteeringValue(steerDegrees_ * kPi / 180.f, i);
  }
}

// An assigned engineSound wins. Otherwise the named child is searched depth first for a looping
// source, with the first source met as the fallback. The result is not stored, so the search
// repeats on each call while engineSound is unset.
AudioSource* VehicleController::findEngineSound() {
  if (AudioSource* s = engineSound.get()) return s;
  Object* sounds = object().findChild("All Audio Sources");
  if (!sounds) return nullptr;
  // The engine is the looping sound; crashes and horns play once.
  AudioSource* first = nullptr;
  auto visit = [&](auto& self, Object& o) -> AudioSource* {
    for (auto& c : o.components())
      if (auto* s = dynamic_cast<AudioSource*>(c.get())) {
        if (s->loop) return s;
        if (!first) first = s;
      }
    for (auto& child : o.children())
      if (AudioSource* s = self(self, *child)) return s;
    return nullptr;
  };
  AudioSource* looping = visit(visit, *sounds);
  return looping ? looping : first;
}

void VehicleController::frameUpdate() {
  if (AudioSource* s = findEngineSound(); s && s->isActiveAndEnabled()) {
    // The engine idles at 45 % of the set volume and reaches all of it at full pedal. drivePedal_
    // is taken after the swap for reverse, so the sound also rises when the brake pedal drives.
    s->volume = maxEngineVolume_ * (0.45f + 0.55f * drivePedal_);
    const float revs = clamp01((rpm_ - idleRpm) / std::max(maxRpm - idleRpm, 1.f));
    s->pitch = minEnginePitch + (maxEnginePitch - minEnginePitch) * revs;
    // A fallback source that does not loop gets volume and pitch but is not started, or a crash or
    // horn would play over and over.
    if (s->volume > 0.f && s->clip && s->loop && !s->isPlaying()) s->play();
  }
  if (!vehicle_) return;
  const Quat chassis = glm::normalize(object().rotation());
  for (int i = 0; i < vehicle_->getNumWheels() && i < static_cast<int>(wheelModels.size()); ++i) {
    Object* model = wheelModels[static_cast<size_t>(i)].get();
    if (!model) continue;
    const btWheelInfo& w = vehicle_->getWheelInfo(i);
    // The hub lies below the suspension's mounting point by the spring's current length, so the
    // model follows the bumps.
    Vec3 at =
        toVec(w.m_raycastInfo.m_hardPointWS + w.m_raycastInfo.m_wheelDirectionWS * w.m_raycastInfo.m_suspensionLength);
    model->setPosition(at);
    // Read from right to left: the wheel rolls about its axle, is then steered, and then takes the
    // car's rotation. With roll and steering swapped, the axle would not turn with the steering.
    model->setRotation(chassis * glm::angleAxis(w.m_steering, kUp) * glm::angleAxis(w.m_rotation, kRight));
  }
}

BL_REGISTER_CLASS(VehicleController, [](auto& c) {
  using V = VehicleController;
  c.field("wheelPositions", &V::wheelPositions);
  c.field("wheelModels", &V::wheelModels);
  c.field("wheelRadius", &V::wheelRadius);
  c.field("suspensionRestLength", &V::suspensionRestLength);
  c.field("suspensionTravel", &V::suspensionTravel);
  c.field("suspensionStiffness", &V::suspensionStiffness);
  c.field("suspensionDamping", &V::suspensionDamping);
  c.field("suspensionCompression", &V::suspensionCompression);
  c.field("wheelGrip", &V::wheelGrip);
  c.field("rollInfluence", &V::rollInfluence);
  c.field("driveWheels", &V::driveWheels);
  c.field("engineTorque", &V::engineTorque);
  c.field("torqueCurve", &V::torqueCurve);
  c.field("idleRpm", &V::idleRpm);
  c.field("maxRpm", &V::maxRpm);
  c.field("gearRatios", &V::gearRatios);
  c.field("reverseRatio", &V::reverseRatio);
  c.field("finalDrive", &V::finalDrive);
  c.field("shiftUpRpm", &V::shiftUpRpm);
  c.field("shiftDownRpm", &V::shiftDownRpm);
  c.field("gearChangeTime", &V::gearChangeTime);
  c.field("topSpeed", &V::topSpeed);
  c.field("reverseTopSpeed", &V::reverseTopSpeed);
  c.field("brakeForce", &V::brakeForce);
  c.field("handbrakeForce", &V::handbrakeForce);
  c.field("rollingResistance", &V::rollingResistance);
  c.field("maxSteerAngle", &V::maxSteerAngle);
  c.field("highSpeedSteerAngle", &V::highSpeedSteerAngle);
  c.field("highSteerSpeed", &V::highSteerSpeed);
  c.field("steerSpeed", &V::steerSpeed);
  c.field("minEnginePitch", &V::minEnginePitch);
  c.field("maxEnginePitch", &V::maxEnginePitch);
  c.field("engineSound", &V::engineSound);
  c.field("canControl", &V::canControl);
  // These two properties go through their setters and getters instead of a plain field. A value
  // that fails to decode leaves the old one in place and hands the error back to the loader.
  c.custom(
      "maxEngineVolume", "float",
      [](Component& comp, const Value& v, LoadContext& ctx) {
        float f = 0.f;
        std::string err = FieldCodec<float>::decode(v, ctx, f);
        if (err.empty()) static_cast<V&>(comp).setMaxEngineVolume(f);
        return err;
      },
      [](const Component& comp) { return Value(static_cast<double>(static_cast<const V&>(comp).maxEngineVolume())); });
  c.custom(
      "semiAutomatic", "bool",
      [](Component& comp, const Value& v, LoadContext& ctx) {
        bool on = false;
        std::string err = FieldCodec<bool>::decode(v, ctx, on);
        if (err.empty()) static_cast<V&>(comp).setSemiAutomatic(on);
        return err;
      },
      [](const Component& comp) { return Value(static_cast<const V&>(comp).semiAutomatic()); });
  c.op("changeGear", &V::changeGear);
});

}  // namespace bl
