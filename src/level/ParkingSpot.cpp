// Completes the level once the player's car rests lined up in the bay and
// close to its centre; shows how far it still is and warns a car that drives
// in the wrong way round.
#include "level/ParkingSpot.h"

#include <algorithm>
#include <cmath>

#include "gameplay/LevelOutcome.h"
#include "level/ContactTag.h"
#include "platform/physics/Collider.h"

namespace bl {

float ParkingSpot::angleBetween(const Vec3& from, const Vec3& to) {
  // Kept to the exact float/double mix the bays were tuned with: a car that
  // sits at 4.99 degrees must park, at 5 it must not.
  float fromSq = glm::dot(from, from);
  float toSq = glm::dot(to, to);
  float r = static_cast<float>(std::sqrt(static_cast<double>(fromSq * toSq)));
  if (r < 1e-15f) return 0.f;
  float c = std::clamp(glm::dot(from, to) / r, -1.f, 1.f);
  return static_cast<float>(std::acos(static_cast<double>(c))) * 57.29578f;
}

void ParkingSpot::start() {
  FillImg->setFillAmount(1.f);
  Fillparent = Ref<Object>(FillImg->object().parent());
  if (Fillparent) Fillparent->setActive(false);
}

void ParkingSpot::onTriggerEnter(Collider& other) {
  if (!level::carriesTag(other, "Player")) return;
  isTriggered = true;
  if (angleBetween(level::bodyObject(other).forward(), object().forward()) > kBackwardsAbove) startRoutine(turn());
}

void ParkingSpot::onTriggerStay(Collider& other) {
  // Only the player's car can park: a walker, a parked car or a loose prop
  // resting lined up in the bay must not win the level.
  if (!level::carriesTag(other, "Player")) return;
  Object& body = level::bodyObject(other);
  Vec3 bodyPos = body.position();
  Vec3 spotPos = object().position();
  if (angleBetween(body.forward(), object().forward()) >= kAlignedBelow) {
    if (Fillparent) Fillparent->setActive(false);
    FillImg->setFillAmount(1.f);
    return;
  }
  if (Fillparent) Fillparent->setActive(true);
  float d = glm::distance(bodyPos, spotPos);
  if (d >= kIndicatorRange) return;  // too far: the bar keeps its last value
  FillImg->setFillAmount(d * 0.05f * 4.f);
  if (d <= MinDist && !Comp) {
    Comp = true;
    if (LevelOutcome* outcome = LevelOutcome::of(object())) outcome->complete();
  }
}

void ParkingSpot::onTriggerExit(Collider& other) {
  if (!level::carriesTag(other, "Player")) return;
  isTriggered = false;
  if (Fillparent) Fillparent->setActive(false);
}

Routine ParkingSpot::turn() {
  TurnAroundText->setActive(true);
  co_await WaitSeconds{kPromptSeconds};
  TurnAroundText->setActive(false);
}

}  // namespace bl
