// A walker that walks its route once and stays at the last point.
#include "level/AIPatrol.h"

#include "platform/Engine.h"

namespace bl {

// The walk uses each point without testing it, so an empty list or an unset element has to be
// reported here.
std::string AIPatrol::validate() const {
  if (Points.empty()) return "Points is empty: a walker needs at least one point";
  for (size_t i = 0; i < Points.size(); ++i)
    if (!Points[i]) return "Points element " + std::to_string(i) + " is not set";
  return {};
}

void AIPatrol::start() { startRoutine(startWalk()); }

// Puts the walker on point 0, then aims it at destPoint. With destPoint 0 it has already arrived,
// so the loop moves on to point 1 at once; with destPoint 2 it walks from point 0 straight to
// point 2.
Routine AIPatrol::startWalk() {
  object().setPosition(Points.at(0)->position());
  co_await WaitSeconds{0.1f};
  // An index outside the route leaves agentDestination as it was set.
  if (destPoint >= 0 && destPoint < static_cast<int32_t>(Points.size()))
    agentDestination = Points[destPoint]->position();
  startRoutine(WaitForNextPoint());
}

Routine AIPatrol::WaitForNextPoint() {
  // One step per frame: test for arrival, wait, move. The route ends with
  // isReach.
  for (;;) {
    // Arrival is tested before the wait and also while isStop is set; only the move below is held
    // back.
    if (glm::distance(object().position(), agentDestination) < kArrived) GotoNextPoint();
    co_await WaitSeconds{0.0001f};
    // Leaves before moving, so the walker rests where it arrived, within kArrived of the last
    // point and not exactly on it.
    if (isReach) co_return;
    if (isStop) continue;
    Vec3 here = object().position();
    Vec3 toGo = agentDestination - here;
    float left = glm::length(toGo);
    float step = agentSpeed * engine().time().deltaTime();
    // A step that would overshoot lands on the destination. Otherwise it covers step/left of the
    // way: at speed 2 and 0.02 s a frame, the step is 0.04, or 4% of a remaining distance of 1.
    object().setPosition(left == 0.f || left <= step ? agentDestination : here + toGo * (step / left));
  }
}

void AIPatrol::GotoNextPoint() {
  if (Points.empty()) return;
  // With three points, destPoint goes 0, 1, 2, and 3 ends the route.
  ++destPoint;
  if (destPoint < static_cast<int32_t>(Points.size())) {
    agentDestination = Points[destPoint]->position();
  } else {
    isReach = true;
    agentSpeed = 0.f;
  }
}

BL_REGISTER_CLASS(AIPatrol, [](auto& c) {
  c.field("Points", &AIPatrol::Points);
  c.field("agentSpeed", &AIPatrol::agentSpeed);
  c.field("destPoint", &AIPatrol::destPoint);
  c.field("agentDestination", &AIPatrol::agentDestination);
  c.field("isStop", &AIPatrol::isStop);
  c.field("isReach", &AIPatrol::isReach);
  c.op("GotoNextPoint", &AIPatrol::GotoNextPoint);
});

}  // namespace bl
