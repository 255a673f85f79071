#pragma once
// The parking bay of game mode 2: the same bay as mode 1, reporting to
// GameManger2 and known to the scenes by its suffixed field names.
#include "level/ParkingSpot.h"

namespace bl {

class parkingspot2 : public ParkingSpot {
 public:
  static const ParkingSpotMode kMode;
  parkingspot2() : ParkingSpot(kMode) {}

  // The mode-2 names of the shared fields.
  float& MinDist2 = MinDist;
  Ref<Image>& FillImg2 = FillImg;
  bool& isTriggered2 = isTriggered;
  bool& Comp2 = Comp;
  Ref<Object>& TurnAroundText2 = TurnAroundText;
  Ref<Object>& Fillparent2 = Fillparent;
};

}  // namespace bl
