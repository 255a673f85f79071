// The barrier gate's ticket cut-scene, played once per level on the first
// arrival of the player's car.
#include "level/BarrierTrigger.h"

#include <cstdio>

#include "level/ContactTag.h"
#include "platform/Engine.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Rigidbody.h"

namespace bl {

namespace {
void setHeld(Object& car, bool held) {
  // A kinematic body is not moved by forces, which is what holds the car; a car without a
  // Rigidbody is left as it is.
  if (auto* body = car.getComponent<Rigidbody>()) body->setKinematic(held);
}
}  // namespace

std::string BarrierTrigger::validate() const {
  // Controls are the level's driving controls, filled in where the gate is
  // placed; the rest belongs to the gate.
  if (!FadeImg) return "FadeImg must be set";
  // start() and the cut-scene use these components without testing them again.
  if (!ParkingMan || !ParkingMan->getComponent<bl::NavAgent>() || !ParkingMan->getComponent<Animator>())
    return "ParkingMan must carry a NavAgent and an Animator";
  if (!barrier || !barrier->getComponent<Animator>()) return "barrier must carry an Animator";
  return {};
}

void BarrierTrigger::start() {
  // Armed here whatever value the field was given, so each start allows one cut-scene.
  taketicket = true;
  NavAgent = Ref<bl::NavAgent>(ParkingMan->getComponent<bl::NavAgent>());
  ParkingMan->setActive(false);
}

void BarrierTrigger::onTriggerEnter(Collider& other) {
  if (!level::carriesTag(other, "Player") || !taketicket) return;
  // Cleared before the routine starts, so another collider of the same car entering during the
  // scene cannot start a second one.
  taketicket = false;
  startRoutine(CutScene(Ref<Object>(&level::bodyObject(other))));
}

// Runs as one sequence across many frames: hold the car, wait for the attendant, then 3 s for the
// ticket, 2 s of fade, and 1 s more of fade with the attendant gone. Controls come back 6 s after
// the walk ends, so at most about 16 s after the car enters.
Routine BarrierTrigger::CutScene(Ref<Object> other) {
  CarDoor = Ref<Object>(other->findChild("CarDoor"));
  if (!CarDoor) engine().log(other->path() + " has no \"CarDoor\" child: the attendant walks to the car itself");
  setHeld(*other, true);
  if (Controls) Controls->setActive(false);
  ParkingMan->setActive(true);
  NavAgent->setDestination(CarDoor ? CarDoor->position() : other->position());
  // In game time: a car entering at 40 s is kept waiting until 50 s at the latest.
  double giveUpAt = engine().time().time() + kWalkTimeout;
  co_await WaitUntil{[this, giveUpAt] {
    // The missing agent is tested first, because the distance is read through it; losing the agent
    // ends the wait too.
    return !NavAgent || NavAgent->remainingDistance() < kAtDoor || engine().time().time() >= giveUpAt;
  }};
  char line[64];
  std::snprintf(line, sizeof line, "****distance is %g", NavAgent ? NavAgent->remainingDistance() : 0.f);
  engine().log(line);
  ParkingMan->getComponent<Animator>()->setBool("Ticket", true);
  co_await WaitSeconds{3.f};
  // The car may have been destroyed during the waits, so its reference is tested again before use.
  if (other) setHeld(*other, false);
  // The barrier is set going by enabling its animator, not by a parameter as the attendant is.
  barrier->getComponent<Animator>()->setEnabled(true);
  FadeImg->setActive(true);
  co_await WaitSeconds{2.f};
  // Hidden 2 s into the fade, while FadeImg is still shown.
  ParkingMan->setActive(false);
  co_await WaitSeconds{1.f};
  FadeImg->setActive(false);
  if (Controls) Controls->setActive(true);
}

BL_REGISTER_CLASS(BarrierTrigger, [](auto& c) {
  c.field("Controls", &BarrierTrigger::Controls);
  c.field("ParkingMan", &BarrierTrigger::ParkingMan).required();
  c.field("FadeImg", &BarrierTrigger::FadeImg).required();
  c.field("barrier", &BarrierTrigger::barrier).required();
  c.field("CarDoor", &BarrierTrigger::CarDoor);
  c.field("NavAgent", &BarrierTrigger::NavAgent);
  c.field("taketicket", &BarrierTrigger::taketicket);
});

}  // namespace bl
