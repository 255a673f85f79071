// The parking bay of game mode 2: wins the level through GameManger2.
#include "level/parkingspot2.h"

#include "gameplay/GameManger2.h"

namespace bl {

const ParkingSpotMode parkingspot2::kMode{
    "MinDist2", "FillImg2", "isTriggered2", "Comp2", "TurnAroundText2", "Fillparent2", [] {
      if (GameManger2::Instance2) GameManger2::Instance2->OnLevelComplete2();
    }};

BL_REGISTER_CLASS(parkingspot2, [](auto& c) { ParkingSpot::describe(c, parkingspot2::kMode); });

}  // namespace bl
