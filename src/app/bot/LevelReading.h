#pragma once
// What the autopilot reads of a loaded level: the car to drive and the way to
// its goal (the level's route hint, ending at the parking bay or the truck's
// delivery bay). Shared by the headless autoplay and the page's autopilot.
#include "app/bot/Autopilot.h"

namespace bl {

class Scene;
class VehicleController;

struct LevelReading {
  VehicleController* car = nullptr;  // the active, enabled car; null for none
  Autopilot::Route route;            // no points when the level shows no goal
};

LevelReading readLevel(const Scene& scene);

}  // namespace bl
