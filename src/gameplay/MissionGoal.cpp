// The delivery bay of a truck mission level wins the mission once the
// player's truck stands in it; the mission's level outcome keeps the first
// outcome.
#include "gameplay/MissionGoal.h"

#include <cmath>

#include "gameplay/LevelOutcome.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"

namespace bl {

void MissionGoal::onTriggerStay(Collider& other) {
  // The truck's shapes may sit on child objects: look at the body they move with.
  Rigidbody* body = other.attachedRigidbody();
  Object& truck = body ? body->object() : other.object();
  LevelOutcome* outcome = LevelOutcome::of(object());
  // A truck left standing in the bay after the end reports nothing more.
  if (truck.tag() != "Player" || !outcome || outcome->over()) return;
  auto* controller = truck.getComponent<VehicleController>();
  if (controller && std::fabs(controller->speedKmh()) >= stopBelowKmh) return;
  if (facingWithinDeg < 180.f) {
    // Compare headings on the ground: a truck pitched on a ramp still faces its way.
    const Vec3 nose = truck.forward(), bay = object().forward();
    const float a = std::atan2(nose.x, nose.z), b = std::atan2(bay.x, bay.z);
    constexpr float kHalfTurn = 3.14159265f;  // radians
    const float offDeg = std::fabs(std::remainder(a - b, 2.f * kHalfTurn)) * 180.f / kHalfTurn;
    if (offDeg > facingWithinDeg) return;
  }
  outcome->complete();
}

BL_REGISTER_CLASS(MissionGoal, [](auto& c) {
  c.field("stopBelowKmh", &MissionGoal::stopBelowKmh);
  c.field("facingWithinDeg", &MissionGoal::facingWithinDeg);
});

}  // namespace bl
