// The mode-3 vehicle's lives and finish: only "Hurdles" cost a life; the
// label is rewritten at 2, 1 and 0, and the failure comes once, at 0. Every
// entry into a "Finish" volume reports the finish (the panel manager keeps
// the outcome from being paid twice).
#include "level/Truck_collision.h"

#include <string>

#include "gameplay/GP_Manager.h"
#include "gameplay/Game_Manager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"

namespace bl {

void Truck_collision::start() { showLives(); }

void Truck_collision::onCollisionEnter(const Collision& collision) {
  if (!collision.other || collision.other->tag() != "Hurdles") return;
  --Level_Life;
  if (Level_Life == 2 || Level_Life == 1) showLives();
  if (Level_Life == 0) {
    silenceEngine();
    showLives();
    if (GP_Manager::Instance) GP_Manager::Instance->Faild();
  }
}

void Truck_collision::onTriggerEnter(Collider& other) {
  Object& finish = other.object();
  if (finish.tag() != "Finish" || !Game_Manager::_Instance) return;
  auto& gm = *Game_Manager::_Instance;
  silenceEngine();
  if (gm.driveCamera) gm.driveCamera->setActive(false);
  if (gm.Vehicle_Number >= 0 && gm.Vehicle_Number < static_cast<int>(gm.Vehicle.size()) && gm.Vehicle[gm.Vehicle_Number])
    if (Object* view = gm.Vehicle[gm.Vehicle_Number]->child(0)) view->setActive(true);
  for (size_t i = 0; i < 2; ++i)
    if (Object* effect = finish.child(i)) effect->setActive(true);
  if (gm.Truck_g)
    if (auto* body = gm.Truck_g->getComponent<Rigidbody>()) body->setKinematic(true);
  if (GP_Manager::Instance) GP_Manager::Instance->Complete();
}

void Truck_collision::showLives() {
  if (Game_Manager::_Instance && Game_Manager::_Instance->CarLife_text)
    Game_Manager::_Instance->CarLife_text->setText(std::to_string(Level_Life));
}

void Truck_collision::silenceEngine() {
  if (!Game_Manager::_Instance || !Game_Manager::_Instance->Truck_g) return;
  if (auto* kit = Game_Manager::_Instance->Truck_g->getComponent<VehicleController>()) kit->setMaxEngineVolume(0.f);
}

BL_REGISTER_CLASS(Truck_collision, [](auto& c) { c.field("Level_Life", &Truck_collision::Level_Life); });

}  // namespace bl
