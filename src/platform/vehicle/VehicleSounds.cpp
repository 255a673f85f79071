/*
 * Turns the car's motion into sound on up to three optional audio sources. Each frame update()
 * derives the squeal from slip and speed and switches both loops on or off. fixedUpdate() keeps
 * the velocity that onCollisionEnter() compares with to size a knock, and update() runs the timer
 * that spaces knocks apart.
 */
#include "platform/vehicle/VehicleSounds.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/Reflect.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"

namespace bl {
namespace {

// Knocks closer together than this are one knock.
constexpr float kCrashGap = 0.3f;
// Below this speed a sliding tyre is a scrub, not a squeal.
constexpr float kSquealKmh = 12.f;

// Sources silenced with their object (the car's "All Audio Sources" at a
// level's end) are left alone.
void keepLooping(AudioSource* s, bool on) {
  if (!s || !s->isActiveAndEnabled()) return;
  if (on && !s->isPlaying()) s->play();
  else if (!on && s->isPlaying()) s->stop();
}

}  // namespace

bool VehicleSounds::silenced() const {
  const Object* all = object().findChild("All Audio Sources");
  return all && !all->activeSelf();
}

// Stops only the two loops; a crash already sounding plays to its end.
void VehicleSounds::quiet() {
  keepLooping(squeal.get(), false);
  keepLooping(reverseBeeper.get(), false);
}

void VehicleSounds::update() {
  sinceCrash_ += engine().time().deltaTime();
  const auto* car = object().getComponent(car_);
  if (!car || silenced()) {
    quiet();
    return;
  }
  // Rescales slip from squealFrom..1 to 0..1: with squealFrom 0.3, a slip of 0.65 gives 0.5. The
  // 1e-3 floor avoids dividing by zero when squealFrom is 1.
  const float slide = std::clamp((car->slip() - squealFrom) / std::max(1.f - squealFrom, 1e-3f), 0.f, 1.f);
  // Uses the absolute speed, so the tyres squeal in reverse too; 6 km/h gives 0.5.
  const float pace = std::clamp(std::fabs(car->speedKmh()) / kSquealKmh, 0.f, 1.f);
  const float loud = slide * pace;
  if (AudioSource* s = squeal.get()) {
    s->volume = squealVolume * loud;
    s->pitch = 0.9f + 0.25f * slide;
    keepLooping(s, loud > 0.02f);
  }
  keepLooping(reverseBeeper.get(), car->reversing());
}

void VehicleSounds::fixedUpdate() {
  // Without a fresh value here, ordinary acceleration since the last stored velocity would count
  // as part of a knock.
  if (const auto* body = object().getComponent(body_)) before_ = body->velocity();
}

void VehicleSounds::onCollisionEnter(const Collision&) {
  const auto* body = object().getComponent(body_);
  const float knock = body ? glm::length(body->velocity() - before_) : 0.f;
  AudioSource* s = crash.get();
  // A knock rejected here leaves the timer alone, so light scrapes don't delay the next audible
  // one.
  if (!s || !s->isActiveAndEnabled() || silenced() || knock < crashFrom || sinceCrash_ < kCrashGap) return;
  sinceCrash_ = 0.f;
  // With the default limits a 4.5 m/s knock weighs 3.5 / 7 = 0.5, giving volume factor 0.625 and
  // pitch 0.975.
  const float weight = std::clamp((knock - crashFrom) / std::max(crashFull - crashFrom, 1e-3f), 0.f, 1.f);
  s->volume = crashVolume * (0.25f + 0.75f * weight);
  // A heavier knock sounds a little deeper.
  s->pitch = 1.1f - 0.25f * weight;
  s->play();
}

void VehicleSounds::onDisabled() { quiet(); }

BL_REGISTER_CLASS(VehicleSounds, [](auto& c) {
  c.field("squeal", &VehicleSounds::squeal);
  c.field("crash", &VehicleSounds::crash);
  c.field("reverseBeeper", &VehicleSounds::reverseBeeper);
  c.field("squealFrom", &VehicleSounds::squealFrom);
  c.field("crashFrom", &VehicleSounds::crashFrom);
  c.field("crashFull", &VehicleSounds::crashFull);
  c.field("squealVolume", &VehicleSounds::squealVolume);
  c.field("crashVolume", &VehicleSounds::crashVolume);
});

}  // namespace bl
