// The parking bay of game mode 1, under the mode-1 field names.
#include "level/ParkingSpotTrigger.h"

namespace bl {

const ParkingSpotMode ParkingSpotTrigger::kMode{"MinDist", "FillImg",        "isTriggered",
                                                "Comp",    "TurnAroundText", "Fillparent"};

BL_REGISTER_CLASS(ParkingSpotTrigger, [](auto& c) { ParkingSpot::describe(c, ParkingSpotTrigger::kMode); });

}  // namespace bl
