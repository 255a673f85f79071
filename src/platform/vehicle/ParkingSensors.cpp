/*
 * Each frame update() decides whether the player's active car is sensing and which way, measure()
 * casts rays from that bumper, and the nearest hit drives the strip, the label and the sounds.
 * Under steadyBelow the tone plays, from there up to range single beeps repeat, and otherwise
 * quiet() stops the tone and hides the strip. nearest_ is infinity when nothing was found, so it
 * fails the test against range without a separate flag.
 */
#include "platform/vehicle/ParkingSensors.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/Reflect.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleKit.h"

namespace bl {
namespace {

constexpr float kMovingKmh = 0.5f;
// The rays start this far inside the bumper, so an obstacle touching it
// is still found.
constexpr float kInset = 0.05f;
// The corner rays look this far out to the side per metre ahead.
constexpr float kSpread = 0.35f;

const Vec4 kFar{0.3f, 0.85f, 0.35f, 1.f};
const Vec4 kNear{0.98f, 0.7f, 0.1f, 1.f};
const Vec4 kClose{0.95f, 0.2f, 0.15f, 1.f};

}  // namespace

float ParkingSensors::measure(VehicleController& car, bool rearward) const {
  Vec3 centre, half;
  if (!car.chassisBounds(centre, half)) return std::numeric_limits<float>::infinity();
  const Object& o = car.object();
  const Quat rot = glm::normalize(o.rotation());
  const Vec3 pos = o.position();
  const float way = rearward ? -1.f : 1.f;
  // Bumper height: low on the body, where posts and kerbs stand.
  const float y = centre.y - half.y * 0.35f;
  // The bounds are in the car's own frame with +Z ahead, so way picks the front or rear face and
  // the inset always points into the body.
  const float z = centre.z + way * (half.z - kInset);
  // Clamped at 0 so that on a body under 10 cm wide the left and right rays do not change sides.
  const float side = std::max(half.x - 0.05f, 0.f);
  const Rigidbody* own = car.body();
  const PhysicsWorld& world = engine().system<PhysicsWorld>();
  float nearest = std::numeric_limits<float>::infinity();
  // Straight back (or ahead) from both corners, the middle and half way
  // out, and slanting out from the corners round them.
  struct Ray {
    float x, out;
  };
  for (const Ray& r : {Ray{-side, -kSpread}, Ray{-side, 0.f}, Ray{-side * 0.5f, 0.f}, Ray{0.f, 0.f},
                       Ray{side * 0.5f, 0.f}, Ray{side, 0.f}, Ray{side, kSpread}}) {
    const Vec3 from = pos + rot * Vec3(centre.x + r.x, y, z);
    const Vec3 dir = rot * glm::normalize(Vec3(r.out, 0.f, way));
    const float length = range + kInset;
    PhysicsWorld::RayHit hit;
    // The inset lengthens the ray and is taken off again, so distances count from the bumper. With
    // range 2 the ray is 2.05 long, and a hit at fraction 0.5 gives 1.025 - 0.05 = 0.975 m. A hit
    // inside the inset counts as 0.
    if (world.raycast(from, from + dir * length, &hit, own))
      nearest = std::min(nearest, std::max(0.f, hit.fraction * length - kInset));
  }
  return nearest;
}

void ParkingSensors::update() {
  VehicleKit& kit = engine().system<VehicleKit>();
  // With the setting off car stays null, which makes sensing_ false and leads to quiet() below.
  VehicleController* car = kit.parkingSensors() ? kit.activePlayerVehicle() : nullptr;
  const float speed = car ? car->speedKmh() : 0.f;
  sensing_ = car && car->object().activeInHierarchy() && std::fabs(speed) <= maxSpeed &&
             (car->reversing() || std::fabs(speed) > kMovingKmh);
  // Rolling backwards in a forward gear also looks to the rear, not only reverse gear.
  rear_ = sensing_ && (car->reversing() || speed < -kMovingKmh);
  nearest_ = sensing_ ? measure(*car, rear_) : std::numeric_limits<float>::infinity();
  if (!(nearest_ < range)) {
    quiet();
    // Coming into range, the first beep sounds at once.
    sinceBeep_ = slowestBeep;
    return;
  }
  show(nearest_);
  if (nearest_ < steadyBelow) {
    if (AudioSource* t = tone.get(); t && t->isActiveAndEnabled() && !t->isPlaying()) t->play();
    return;
  }
  if (AudioSource* t = tone.get(); t && t->isPlaying()) t->stop();
  // The share runs from 0 at steadyBelow to 1 at range. With the default values 1.15 m gives 0.85
  // / 1.7 = 0.5 and so a beep every 0.46 s. The 1e-3 floor prevents a division by zero when range
  // equals steadyBelow.
  const float share = std::clamp((nearest_ - steadyBelow) / std::max(range - steadyBelow, 1e-3f), 0.f, 1.f);
  const float interval = fastestBeep + (slowestBeep - fastestBeep) * share;
  sinceBeep_ += engine().time().deltaTime();
  if (sinceBeep_ >= interval) {
    sinceBeep_ = 0.f;
    if (AudioSource* b = beep.get(); b && b->isActiveAndEnabled()) b->play();
  }
}

void ParkingSensors::quiet() {
  if (AudioSource* t = tone.get(); t && t->isPlaying()) t->stop();
  if (Object* s = strip.get(); s && s->activeSelf()) s->setActive(false);
  shownTenths_ = -1;
}

void ParkingSensors::show(float metres) {
  if (Object* s = strip.get(); s && !s->activeSelf()) s->setActive(true);
  if (Image* bar = fill.get()) {
    bar->setFillAmount(1.f - metres / range);
    bar->color = metres < steadyBelow ? kClose : metres < 1.f ? kNear : kFar;
  }
  // The text is rebuilt only when the rounded tenths or the direction change. Rear readings are
  // offset by 1000, so 1.2 m is 12 in front and 1012 behind, and swapping ends at the same
  // distance still updates the label.
  const int tenths = static_cast<int>(std::lround(metres * 10.f)) + (rear_ ? 1000 : 0);
  if (Text* t = label.get(); t && tenths != shownTenths_) {
    char line[32];
    std::snprintf(line, sizeof line, "%s %.1f m", rear_ ? "REAR" : "FRONT", static_cast<double>(metres));
    t->setText(line);
    shownTenths_ = tenths;
  }
}

// The getters report nothing found while disabled, rather than the last frame's obstacle.
void ParkingSensors::onDisabled() {
  if (AudioSource* t = tone.get()) t->stop();
  sensing_ = false;
  nearest_ = std::numeric_limits<float>::infinity();
}

BL_REGISTER_CLASS(ParkingSensors, [](auto& c) {
  c.field("range", &ParkingSensors::range);
  c.field("steadyBelow", &ParkingSensors::steadyBelow);
  c.field("maxSpeed", &ParkingSensors::maxSpeed);
  c.field("slowestBeep", &ParkingSensors::slowestBeep);
  c.field("fastestBeep", &ParkingSensors::fastestBeep);
  c.field("strip", &ParkingSensors::strip);
  c.field("fill", &ParkingSensors::fill);
  c.field("label", &ParkingSensors::label);
  c.field("beep", &ParkingSensors::beep);
  c.field("tone", &ParkingSensors::tone);
});

}  // namespace bl
