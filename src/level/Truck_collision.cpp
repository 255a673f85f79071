// The mode-3 vehicle's lives and finish: only "Hurdles" cost a life; the
// label is rewritten at 2, 1 and 0, and the failure comes once, at 0. Every
// entry into a "Finish" volume reports the finish (the level outcome keeps
// it from being paid twice).
#include "level/Truck_collision.h"

#include "gameplay/Game_Manager.h"
#include "gameplay/LevelOutcome.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

namespace bl {

void Truck_collision::start() {
  if (Game_Manager::_Instance) Game_Manager::_Instance->showLives(Level_Life);
}

void Truck_collision::onCollisionEnter(const Collision& collision) {
  if (!collision.other || collision.other->tag() != "Hurdles") return;
  --Level_Life;
  Game_Manager* level = Game_Manager::_Instance.get();
  if ((Level_Life == 2 || Level_Life == 1) && level) level->showLives(Level_Life);
  if (Level_Life == 0) {
    if (level) {
      level->silenceEngine();
      level->showLives(Level_Life);
    }
    if (LevelOutcome* outcome = LevelOutcome::of(object())) outcome->fail();
  }
}

void Truck_collision::onTriggerEnter(Collider& other) {
  Object& finish = other.object();
  if (finish.tag() != "Finish" || !Game_Manager::_Instance) return;
  Game_Manager::_Instance->stopAtFinish();
  for (size_t i = 0; i < 2; ++i)
    if (Object* effect = finish.child(i)) effect->setActive(true);
  if (LevelOutcome* outcome = LevelOutcome::of(object())) outcome->complete();
}

BL_REGISTER_CLASS(Truck_collision, [](auto& c) { c.field("Level_Life", &Truck_collision::Level_Life); });

}  // namespace bl
