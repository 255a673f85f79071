// An agent sent somewhere walks the shortest way there over the navigation
// graph, or stays where it is when no way leads there.
#include "platform/nav/NavAgent.h"

#include <cmath>
#include <limits>

#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/Reflect.h"
#include "platform/nav/NavGraph.h"
#include "platform/nav/NavigationSystem.h"

namespace bl {

// Turns a destination into a list of corners and moves the object along them, a step per walk()
// call. The path is searched here, once, on the agent's own graph or else the one nearest to it;
// later changes to the graph don't alter corners_ until the next call. next_ indexes the first
// corner not yet reached, and both walking and the remaining distance count from it. status_ tells
// a missing path from a finished one, and walking_ is set along with it, true only while Walking.
bool NavAgent::setDestination(const Vec3& to) {
  destination_ = to;
  Vec3 from = object().position();
  NavGraph* g = graph ? graph.get() : engine().system<NavigationSystem>().graphNear(from);
  next_ = 0;
  if (g && g->findPath(from, to, corners_)) {
    status_ = Status::Walking;
    walking_ = true;
    return true;
  }
  corners_.clear();
  status_ = Status::NoPath;
  walking_ = false;
  return false;
}

float NavAgent::remainingDistance() const {
  if (status_ == Status::NoPath) return std::numeric_limits<float>::infinity();
  if (status_ == Status::Arrived) return 0.f;
  return remainingFrom(object().position());
}

// Sums the straight pieces from `at` through the unreached corners. With corners at 3 and 7 along
// a line and `at` at 1, that is 2 + 4 = 6.
float NavAgent::remainingFrom(Vec3 at) const {
  float total = 0.f;
  for (size_t i = next_; i < corners_.size(); ++i) {
    total += glm::distance(at, corners_[i]);
    at = corners_[i];
  }
  return total;
}

void NavAgent::stop() {
  corners_.clear();
  next_ = 0;
  status_ = Status::NoPath;
  walking_ = false;
}

void NavAgent::turnToward(const Vec3& direction, float dt) {
  Vec3 flat(direction.x, 0.f, direction.z);
  // A heading that is almost vertical has no usable yaw, so the agent keeps the way it faces.
  if (glm::dot(flat, flat) < 1e-8f) return;
  float current = yawDegrees(object().forward());
  float wanted = yawDegrees(flat);
  // remainder() picks the shorter way round: from 350 to 10 degrees the raw difference is -340,
  // which becomes +20.
  float delta = std::remainder(wanted - current, 360.f);
  float most = angularSpeed * dt;
  if (std::fabs(delta) > most) delta = delta > 0.f ? most : -most;
  // The rotation is rebuilt from yaw alone, so pitch and roll are reset to 0.
  object().setRotation(quatFromEulerDegrees(Vec3(0.f, current + delta, 0.f)));
}

void NavAgent::walk(float dt) {
  if (status_ != Status::Walking) return;
  // An unusable speed or dt gives a zero step; the loop still runs, so arrival can be noticed
  // without moving.
  float step = std::isfinite(speed) && speed > 0.f && dt > 0.f ? speed * dt : 0.f;
  Vec3 at = object().position();
  Vec3 heading(0.f);
  // One step may pass several corners: with 0.5 to walk and a corner 0.2 away, the remaining 0.3
  // goes into the next stretch.
  while (next_ < corners_.size()) {
    if (stoppingDistance > 0.f && remainingFrom(at) <= stoppingDistance) break;
    Vec3 to = corners_[next_];
    float gap = glm::distance(at, to);
    // Here gap is above a step that is at least 0, so the division is sound. When gap equals step,
    // the branch is skipped and the agent lands exactly on the corner, which advances next_.
    if (gap > step) {
      heading = (to - at) / gap;
      at += heading * step;
      step = 0.f;
      break;
    }
    if (gap > 0.f) heading = (to - at) / gap;
    at = to;
    step -= gap;
    ++next_;
  }
  object().setPosition(at);
  if (heading != Vec3(0.f)) turnToward(heading, dt);
  if (next_ >= corners_.size() || (stoppingDistance > 0.f && remainingFrom(at) <= stoppingDistance)) {
    status_ = Status::Arrived;
    walking_ = false;
  }
}

void NavAgent::onEnabled() { engine().system<NavigationSystem>().added(*this); }
void NavAgent::onDisabled() { engine().system<NavigationSystem>().removed(*this); }

BL_REGISTER_CLASS(NavAgent, [](auto& c) {
  c.field("speed", &NavAgent::speed);
  c.field("angularSpeed", &NavAgent::angularSpeed);
  c.field("stoppingDistance", &NavAgent::stoppingDistance);
  c.field("graph", &NavAgent::graph);
});

}  // namespace bl
