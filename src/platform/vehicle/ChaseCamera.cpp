// Keeps the player's car in view in the chosen view, and keeps the eye out
// of everything solid. Each frame one ball is swept from the car's centre
// out to where the view wants the eye; only when that way is blocked close
// to the car are steeper ways (and then the car's sides and front) tried,
// so the eye rises over a wall or a parked car rather than diving into the
// car itself.
#include "platform/vehicle/ChaseCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/Reflect.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleKit.h"

namespace bl {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kMaxElevation = 89.5f;  // degrees; straight up only for the top-down view
constexpr float kRiseStep = 15.f;       // degrees between the steeper ways tried at once
constexpr float kLiftRate = 90.f;       // degrees per second the eye climbs while blocked
constexpr float kLiftReturn = 30.f;     // degrees per second it comes back down once clear
constexpr float kReachOut = 2.5f;       // per second: how fast the eye backs out again
constexpr float kViewBlendSeconds = 0.6f;
// The chase view turns to look back once the car has reversed this fast
// for kSwingSeconds, and turns ahead again once it drives forward.
constexpr float kSwingKmh = 2.f;
constexpr float kSwingSeconds = 0.4f;
constexpr float kAheadKmh = 2.f;

// Moves `from` toward `to` along the shorter way round, by `t` of the gap.
float lerpDegrees(float from, float to, float t) {
  float gap = std::fmod(to - from + 540.f, 360.f) - 180.f;
  return from + gap * t;
}

float radians(float degrees) { return degrees * kPi / 180.f; }

// Unit direction `elevation` degrees above the horizontal direction `flat`.
Vec3 raised(const Vec3& flat, float elevation) {
  const float e = radians(elevation);
  return flat * std::cos(e) + kUp * std::sin(e);
}

Vec3 flatOf(float yaw) { return Vec3(std::sin(radians(yaw)), 0.f, std::cos(radians(yaw))); }

}  // namespace

void ChaseCamera::setPlayerVehicle(VehicleController* vehicle) {
  target_ = Ref<VehicleController>(vehicle);
  placed_ = false;
}

VehicleController* ChaseCamera::playerVehicle() const {
  if (VehicleController* given = target_.get()) return given;
  return kit_ ? kit_->activePlayerVehicle() : nullptr;
}

void ChaseCamera::onEnabled() {
  kit_ = &engine().system<VehicleKit>();
  kit_->addCamera(*this);
  placed_ = false;
}

void ChaseCamera::onDisabled() {
  if (kit_) kit_->removeCamera(*this);
  kit_ = nullptr;
}

void ChaseCamera::measureCar(VehicleController& vehicle) {
  Vec3 centre, half;
  if (!vehicle.chassisBounds(centre, half)) return;
  carCentre_ = centre;
  carRadius_ = glm::length(half);
  measured_ = Ref<VehicleController>(&vehicle);
}

void ChaseCamera::updateSwing(float speedKmh, float dt) {
  if (!kit_->reverseSwing()) {
    swung_ = false;
    reversingSeconds_ = 0.f;
    return;
  }
  reversingSeconds_ = speedKmh < -kSwingKmh ? reversingSeconds_ + dt : 0.f;
  if (reversingSeconds_ >= kSwingSeconds) swung_ = true;
  else if (speedKmh > kAheadKmh) swung_ = false;
}

ChaseCamera::Pose ChaseCamera::wanted(CameraView view, const Vec3& carPos, const Vec3& centre) const {
  const float yaw = yaw_ + (view == CameraView::Chase && swung_ ? 180.f : 0.f);
  const Vec3 ahead = flatOf(yaw);
  Pose p;
  switch (view) {
    case CameraView::Chase:
      p.eye = Vec3(carPos.x, baseY_ + height, carPos.z) - ahead * distance;
      p.look = Vec3(carPos.x, baseY_ + lookHeight, carPos.z) + ahead * lookAhead;
      break;
    case CameraView::High:
      p.look = Vec3(centre.x, baseY_ + lookHeight, centre.z);
      p.eye = p.look + raised(-ahead, highPitch) * highDistance;
      break;
    case CameraView::TopDown:
      p.look = Vec3(centre.x, baseY_ + lookHeight, centre.z);
      p.eye = p.look + kUp * topHeight;
      p.up = kit_->topDownNorthUp() ? kForward : ahead;
      break;
  }
  return p;
}

float ChaseCamera::clearance(const Vec3& from, const Vec3& dir, float length, const Rigidbody* own,
                             Vec3& normal) const {
  PhysicsWorld::RayHit hit;
  if (!engine().system<PhysicsWorld>().sphereCast(from, from + dir * length, wallMargin, &hit, own)) return length;
  normal = hit.normal;
  // A hair short of the touch, so the ball at the eye stays clear.
  return std::max(0.f, hit.fraction * length - 0.02f);
}

void ChaseCamera::follow(float dt) {
  VehicleController* vehicle = playerVehicle();
  if (!vehicle || !vehicle->object().activeInHierarchy()) return;
  if (followed_.get() != vehicle) {
    followed_ = Ref<VehicleController>(vehicle);
    placed_ = false;
  }
  if (measured_.get() != vehicle) measureCar(*vehicle);
  Object& car = vehicle->object();
  const Vec3 carPos = car.position();
  const Quat carRot = glm::normalize(car.rotation());
  const Vec3 centre = carPos + carRot * carCentre_;
  Vec3 nose = carRot * kForward;
  nose.y = 0.f;
  const float carYaw = glm::length(nose) > 1e-4f ? yawDegrees(nose) : yaw_;
  const int view = static_cast<int>(kit_->cameraView());
  updateSwing(vehicle->speedKmh(), dt);
  if (!placed_) {
    yaw_ = carYaw;
    baseY_ = carPos.y;
    lift_ = 0.f;
    reach_ = -1.f;
    view_ = fromView_ = view;
    blend_ = 1.f;
    placed_ = true;
  } else {
    yaw_ = lerpDegrees(yaw_, carYaw, 1.f - std::exp(-rotationDamping * dt));
    baseY_ += (carPos.y - baseY_) * (1.f - std::exp(-heightDamping * dt));
    if (view != view_) {
      fromView_ = view_;
      view_ = view;
      blend_ = 0.f;
    }
    blend_ = std::min(1.f, blend_ + dt / kViewBlendSeconds);
  }
  Pose want = wanted(static_cast<CameraView>(view_), carPos, centre);
  if (blend_ < 1.f) {
    const Pose from = wanted(static_cast<CameraView>(fromView_), carPos, centre);
    const float t = blend_ * blend_ * (3.f - 2.f * blend_);
    want.eye = from.eye + (want.eye - from.eye) * t;
    want.look = from.look + (want.look - from.look) * t;
    want.up = glm::normalize(from.up + (want.up - from.up) * t + kForward * 1e-4f);
  }

  // The way out from the car's centre to the wanted eye, as a horizontal
  // direction and an elevation; never nearer than the car's own size.
  const float minReach = carRadius_ + carMargin;
  Vec3 out = want.eye - centre;
  const float length = std::max(glm::length(out), minReach);
  out = glm::length(out) > 1e-4f ? glm::normalize(out) : kUp;
  Vec3 flat(out.x, 0.f, out.z);
  flat = glm::length(flat) > 1e-3f ? glm::normalize(flat) : -flatOf(yaw_);
  const float elevation = std::asin(std::clamp(out.y, -1.f, 1.f)) * 180.f / kPi;
  const float top = std::max(elevation, kMaxElevation);
  const Rigidbody* own = vehicle->body();

  const float e = std::clamp(elevation + lift_, 0.f, top);
  Vec3 dir = raised(flat, e);
  Vec3 normal(0.f);
  float free = clearance(centre, dir, length, own, normal);
  const bool blocked = free < length - 1e-3f;
  // Over a wall or a car the eye climbs; under a roof it ducks.
  const bool roof = blocked && normal.y < -0.5f;
  if (free < minReach) {
    // Too close to the car: the first way with room, trying steeper (or,
    // under a roof, flatter) ways first, then the view's own way, then the
    // car's sides and front; else the roomiest way found.
    Vec3 best = dir;
    float bestFree = free;
    bool found = false;
    Vec3 unused(0.f);
    auto consider = [&](const Vec3& d) {
      float f = clearance(centre, d, length, own, unused);
      if (f > bestFree) best = d, bestFree = f;
      if (f >= minReach) dir = d, free = f, found = true;
      return found;
    };
    const float step = roof ? -kRiseStep : kRiseStep;
    for (float at = e; !found;) {
      at = std::clamp(at + step, 0.f, top);
      if (consider(raised(flat, at))) lift_ = at - elevation;
      if (at <= 0.f || at >= top) break;
    }
    if (!found && e != elevation && consider(raised(flat, elevation))) lift_ = 0.f;
    const Vec3 side = glm::cross(kUp, flat);
    for (const Vec3& around : {side, -side, -flat})
      for (float at : {25.f, 60.f})
        if (!found) consider(raised(around, at));
    if (!found) dir = best, free = bestFree;
  }
  if (!blocked) lift_ = lift_ > 0.f ? std::max(0.f, lift_ - kLiftReturn * dt) : std::min(0.f, lift_ + kLiftReturn * dt);
  else if (roof) lift_ = std::max(-elevation, lift_ - kLiftRate * dt);
  else lift_ = std::min(top - elevation, lift_ + kLiftRate * dt);

  // Pulled in at once, backing out gently; the eye keeps the car's size
  // from its centre wherever the way allows it.
  const float reach = std::min(free, length);
  if (reach_ < 0.f || reach < reach_) reach_ = reach;
  else reach_ += (reach - reach_) * (1.f - std::exp(-kReachOut * dt));
  reach_ = std::clamp(reach_, std::min(minReach, reach), reach);
  const Vec3 eye = centre + dir * reach_;
  // Drawn in close, the eye looks at the car itself rather than past it.
  const float share = std::clamp((reach_ - minReach) / std::max(length - minReach, 1e-3f), 0.f, 1.f);
  const Vec3 look = centre + (want.look - centre) * share;

  Object& cam = object();
  cam.setPosition(eye);
  if (glm::length(look - eye) > 1e-4f) cam.setRotation(lookRotation(look - eye, want.up));
}

BL_REGISTER_CLASS(ChaseCamera, [](auto& c) {
  c.field("distance", &ChaseCamera::distance);
  c.field("height", &ChaseCamera::height);
  c.field("lookHeight", &ChaseCamera::lookHeight);
  c.field("lookAhead", &ChaseCamera::lookAhead);
  c.field("highDistance", &ChaseCamera::highDistance);
  c.field("highPitch", &ChaseCamera::highPitch);
  c.field("topHeight", &ChaseCamera::topHeight);
  c.field("rotationDamping", &ChaseCamera::rotationDamping);
  c.field("heightDamping", &ChaseCamera::heightDamping);
  c.field("wallMargin", &ChaseCamera::wallMargin);
  c.field("carMargin", &ChaseCamera::carMargin);
  c.custom(
      "playerVehicle", "component",
      [](Component& comp, const Value& v, LoadContext& ctx) {
        Ref<VehicleController> target;
        std::string err = FieldCodec<Ref<VehicleController>>::decode(v, ctx, target);
        if (err.empty()) static_cast<ChaseCamera&>(comp).setPlayerVehicle(target.get());
        return err;
      },
      [](const Component& comp) {
        return FieldCodec<Ref<VehicleController>>::encode(
            Ref<VehicleController>(static_cast<const ChaseCamera&>(comp).givenVehicle()));
      });
});

}  // namespace bl
