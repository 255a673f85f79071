// The mode-3 speed controls: Speedup and Speeddown set the drag of
// Game_Manager's vehicle.
#include "level/Manage_CarSpeed.h"

#include "gameplay/Game_Manager.h"
#include "platform/physics/Rigidbody.h"

namespace bl {

void Manage_CarSpeed::Speedup() { setDrag(kHighDrag); }
void Manage_CarSpeed::Speeddown() { setDrag(kLowDrag); }

void Manage_CarSpeed::setDrag(float drag) {
  if (!Game_Manager::_Instance || !Game_Manager::_Instance->Truck_g) return;
  if (auto* body = Game_Manager::_Instance->Truck_g->getComponent<Rigidbody>()) body->drag = drag;
}

BL_REGISTER_CLASS(Manage_CarSpeed, [](auto& c) {
  c.op("Speedup", &Manage_CarSpeed::Speedup);
  c.op("Speeddown", &Manage_CarSpeed::Speeddown);
});

}  // namespace bl
