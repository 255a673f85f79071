#pragma once
// The barrier gate's ticket cut-scene: the first time the player's car
// reaches the gate it is held with the controls hidden, the attendant walks
// to its door and hands the ticket, the car is released, the barrier opens,
// the screen fades, the attendant goes and the controls come back.
#include "platform/Behaviour.h"
#include "platform/nav/NavAgent.h"

namespace bl {

class BarrierTrigger : public Behaviour {
 public:
  // The attendant counts as at the door nearer than this (world units).
  static constexpr float kAtDoor = 0.5f;
  // Game seconds after which the cut-scene goes on as if the attendant had
  // arrived, so a blocked path never leaves the car held without controls.
  static constexpr float kWalkTimeout = 10.f;

  Ref<Object> Controls;        // the on-screen driving controls
  Ref<Object> ParkingMan;      // the attendant: nav agent + animator with "Ticket"
  Ref<Object> FadeImg;         // screen fade, shown for the last 3 s
  Ref<Object> barrier;         // carries the animator that opens it
  Ref<Object> CarDoor;         // the entering car's "CarDoor" child
  Ref<bl::NavAgent> NavAgent;  // the attendant's agent, taken at start
  bool taketicket = false;     // true until the cut-scene has started

  std::string validate() const override;
  void start() override;
  void onTriggerEnter(Collider& other) override;

 private:
  Routine CutScene(Ref<Object> other);
};

}  // namespace bl
