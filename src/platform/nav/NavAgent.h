#pragma once
// A path-finding agent walking the scene's navigation graph (nodes and edges
// on the ground, authored in the scene) with A*. An unreachable destination
// leaves it standing with an infinite remaining distance. It walks in the
// NavigationSystem, after the behaviours' update, at `speed` units per
// second of scaled time, turning (about the vertical) toward where it goes.
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace bl {

class NavGraph;

class NavAgent : public Component {
 public:
  float speed = 1.5f;            // units per second
  float angularSpeed = 360.f;    // degrees per second, turning toward the path
  float stoppingDistance = 0.f;  // it halts this far before the end of the path
  Ref<NavGraph> graph;           // null: the enabled graph nearest the agent

  // False (and standing) when no path leads there. The path is found at
  // once, so remainingDistance() is right from the next line on.
  bool setDestination(const Vec3& destination);
  Vec3 destination() const { return destination_; }
  // Along the path still to walk; infinity when there is no path (never
  // given a destination, stopped, or the destination was unreachable);
  // 0 once arrived.
  float remainingDistance() const;
  bool hasPath() const { return walking_; }
  void stop();

  // One step of `dt` scaled seconds along the path.
  void walk(float dt);
  // The corners still ahead, the last being the end of the path.
  const std::vector<Vec3>& corners() const { return corners_; }

 protected:
  void onEnabled() override;
  void onDisabled() override;

 private:
  enum class Status { NoPath, Walking, Arrived };
  void turnToward(const Vec3& direction, float dt);
  float remainingFrom(Vec3 at) const;

  std::vector<Vec3> corners_;
  size_t next_ = 0;
  Vec3 destination_{0.f};
  Status status_ = Status::NoPath;
  bool walking_ = false;
};

}  // namespace bl
