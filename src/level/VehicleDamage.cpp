// Health damage of the player's car in game modes 1 and 2: each non-ground
// collision costs DmgRate, and the run that finds the health gone fails the
// level one second after its hit.
#include "level/VehicleDamage.h"

#include <cassert>

#include "gameplay/LevelOutcome.h"
#include "platform/physics/Collision.h"
#include "platform/ui/Image.h"

namespace bl {

std::string VehicleDamage::validate() const {
  // The caution sign and the bar live in the level's canvas, filled in where
  // the car is placed; the effects travel with the car.
  if (SmokeFire.size() < 2)
    return std::string(mode_.smokeFire) + " needs two effects (smoke, then fire), has " +
           std::to_string(SmokeFire.size());
  if (!HealthImg->getComponent<Image>()) return std::string(mode_.healthImg) + " must be an object carrying an Image";
  return {};
}

void VehicleDamage::start() {
  showHealth();
  for (auto& effect : SmokeFire)
    if (effect) effect->setActive(false);
}

void VehicleDamage::onCollisionEnter(const Collision& collision) {
  if (collision.other && collision.other->tag() == "Ground") return;
  startRoutine(Caution());
}

void VehicleDamage::restoreHealth() {
  PlayerHealth = kFullHealth;
  showHealth();
}

void VehicleDamage::showHealth() { HealthImg->getComponent<Image>()->setFillAmount(PlayerHealth * 0.01f); }

Routine VehicleDamage::Caution() {
  PlayerHealth -= DmgRate;
  showHealth();
  CautionImg->setActive(true);
  co_await WaitSeconds{kCautionSeconds};
  CautionImg->setActive(false);
  // Read again: other hits may have landed during the wait.
  assert(SmokeFire.size() >= 2 && "validate() refuses a car without both effects");
  if (PlayerHealth < kSmokeBelow) SmokeFire[0]->setActive(true);
  if (PlayerHealth < kFireBelow) SmokeFire[1]->setActive(true);
  if (PlayerHealth <= 0.f)
    if (LevelOutcome* outcome = LevelOutcome::of(object())) outcome->fail();
}

}  // namespace bl
