// The parking bay of game mode 1: wins the level through GameManager.
#include "level/ParkingSpotTrigger.h"

#include "gameplay/GameManager.h"

namespace bl {

const ParkingSpotMode ParkingSpotTrigger::kMode{
    "MinDist", "FillImg", "isTriggered", "Comp", "TurnAroundText", "Fillparent", [] {
      if (GameManager::Instance) GameManager::Instance->OnLevelComplete();
    }};

BL_REGISTER_CLASS(ParkingSpotTrigger, [](auto& c) { ParkingSpot::describe(c, ParkingSpotTrigger::kMode); });

}  // namespace bl
