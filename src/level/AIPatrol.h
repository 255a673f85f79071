#pragma once
// A walker that walks its route once, point after point in straight lines
// at a steady speed, and stays at the last point. It holds still while
// isStop is set. It moves itself directly: no path-finding, no turning.
#include <vector>

#include "platform/Behaviour.h"

namespace bl {

class AIPatrol : public Behaviour {
 public:
  static constexpr float kArrived = 0.1f;  // world units

  std::vector<Ref<Object>> Points;  // the route, in walking order
  float agentSpeed = 0.f;           // units per second; 0 once the route is done
  int32_t destPoint = 0;            // index of the current destination
  Vec3 agentDestination{0.f};       // copied from the point when chosen
  bool isStop = false;              // hold position (set by the scene)
  bool isReach = false;             // the last point is reached

  std::string validate() const override;
  void start() override;

  void GotoNextPoint();

 private:
  Routine startWalk();
  Routine WaitForNextPoint();
};

}  // namespace bl
