#pragma once
// A path-finding agent walking the scene's navigation graph (nodes and edges
// on the ground, authored in the scene) with A*. An unreachable destination
// leaves it standing with an infinite remaining distance.
#include "platform/Component.h"
#include "platform/Math.h"

namespace bl {

class NavAgent : public Component {
 public:
  float speed = 1.5f;         // units per second
  float angularSpeed = 360.f;  // degrees per second, turning toward the path

  // False (and standing) when no path leads there.
  bool setDestination(const Vec3& destination);
  Vec3 destination() const;
  // Along the path still to walk; infinity when there is no path.
  float remainingDistance() const;
  bool hasPath() const;
  void stop();
};

}  // namespace bl
