// The delivery bay of a truck mission level wins the mission once the
// player's truck stands in it; the mission manager keeps the first outcome.
#include "gameplay/MissionGoal.h"

#include <cmath>

#include "gameplay/GameManager22.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"

namespace bl {

void MissionGoal::onTriggerStay(Collider& other) {
  // The truck's shapes may sit on child objects: look at the body they move with.
  Rigidbody* body = other.attachedRigidbody();
  Object& truck = body ? body->object() : other.object();
  if (truck.tag() != "Player" || !GameManager22::Inst) return;
  auto* controller = truck.getComponent<VehicleController>();
  if (controller && std::fabs(controller->speedKmh()) >= stopBelowKmh) return;
  if (!GameManager22::Inst->won() && !GameManager22::Inst->lost()) GameManager22::Inst->Win();
}

BL_REGISTER_CLASS(MissionGoal, [](auto& c) { c.field("stopBelowKmh", &MissionGoal::stopBelowKmh); });

}  // namespace bl
