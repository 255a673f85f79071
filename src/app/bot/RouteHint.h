#pragma once
// The way through a level for the autopilot: an invisible polyline from the
// start marker to the goal, in the level object's frame. The game itself
// never reads it; a level without one is driven straight at its goal.
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Math.h"

namespace bl {

class RouteHint : public Behaviour {
 public:
  // Points on the ground, metres in this object's frame, in driving order;
  // the last one is the goal (a bay's centre, a finish line, a delivery bay).
  std::vector<Vec3> points;
  // Index of the point from which the car backs the rest of the way (into
  // a bay that faces the way it came); -1 when it drives forwards all along.
  int reverseFrom = -1;
  // Metres of free way before the bay along its axis, for backing off and
  // coming in again when the first try was not lined up.
  float shuttleRoom = 5.f;

  // The points in world space.
  std::vector<Vec3> worldPoints() const;
};

}  // namespace bl
