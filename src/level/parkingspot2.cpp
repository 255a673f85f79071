// The parking bay of game mode 2, under the mode-2 field names.
#include "level/parkingspot2.h"

namespace bl {

const ParkingSpotMode parkingspot2::kMode{"MinDist2", "FillImg2",        "isTriggered2",
                                          "Comp2",    "TurnAroundText2", "Fillparent2"};

BL_REGISTER_CLASS(parkingspot2, [](auto& c) { ParkingSpot::describe(c, parkingspot2::kMode); });

}  // namespace bl
