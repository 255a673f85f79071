/*
 * Finds what the bot needs in a running scene: the car in play and the route to drive. A route
 * hint supplies the points if there is one; otherwise the goal's own position becomes the single
 * point, and with neither the route stays empty.
 */
#include "app/bot/LevelReading.h"

#include "app/bot/RouteHint.h"
#include "gameplay/MissionGoal.h"
#include "level/ParkingSpot.h"
#include "platform/Scene.h"
#include "platform/vehicle/VehicleController.h"

namespace bl {
namespace {

// Only what the level shows counts: the scene holds every level and car,
// all but the one in play switched off.
template <class T>
T* activeComponent(const Object& object) {
  // An inactive object rules out its whole subtree, so the search goes no deeper.
  if (!object.activeInHierarchy()) return nullptr;
  if (auto* c = object.getComponent<T>(); c && c->enabled()) return c;
  for (const auto& child : object.children())
    if (T* c = activeComponent<T>(*child)) return c;
  return nullptr;
}

template <class T>
T* activeInScene(const Scene& scene) {
  for (const auto& root : scene.roots())
    if (T* c = activeComponent<T>(*root)) return c;
  return nullptr;
}

}  // namespace

LevelReading readLevel(const Scene& scene) {
  LevelReading level;
  level.car = activeInScene<VehicleController>(scene);
  Autopilot::Route& route = level.route;
  if (auto* hint = activeInScene<RouteHint>(scene)) {
    route.points = hint->worldPoints();
    route.reverseFrom = hint->reverseFrom;
    route.shuttleRoom = hint->shuttleRoom;
  }
  // A parking spot sets the facing even when a hint gave the points. A mission goal is looked for
  // only without a spot.
  if (auto* spot = activeInScene<ParkingSpot>(scene)) {
    route.goalForward = spot->object().forward();
    if (route.points.empty()) route.points.push_back(spot->object().position());
  } else if (auto* goal = activeInScene<MissionGoal>(scene); goal && route.points.empty()) {
    route.points.push_back(goal->object().position());
  }
  return level;
}

}  // namespace bl
