#include "app/bot/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "platform/Object.h"
#include "platform/vehicle/VehicleController.h"

namespace bl {

namespace {

constexpr float kLegDoneMetres = 1.5f;    // a cusp counts as reached this near
constexpr float kOvershootMetres = 2.5f;  // past the goal by this much: try again
constexpr float kStopMetres = 0.7f;       // a Stop goal holds the car this near
constexpr float kStuckSeconds = 2.f;      // standing although asked to move
constexpr float kEscapeSeconds = 1.4f;    // backing off an obstacle
constexpr float kExtensionMetres = 10.f;  // the route goes on past the goal for the pursuit point

float length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

}  // namespace

Autopilot::Leg Autopilot::makeLeg(std::vector<Vec2> points, bool backwards, bool last, Vec2 beyond) {
  Leg leg;
  leg.backwards = backwards;
  leg.last = last;
  for (size_t i = 1; i < points.size(); ++i) leg.end += length(points[i] - points[i - 1]);
  if (length(beyond) > 0.f) points.push_back(points.back() + beyond * kExtensionMetres);
  leg.points = std::move(points);
  return leg;
}

Autopilot::Autopilot(Object& car, VehicleController& kit, const Route& route, Goal goal)
    : car_(car), kit_(kit), goal_(goal), shuttleRoom_(route.shuttleRoom) {
  if (kit.wheelPositions.size() >= 4) wheelBase_ = std::fabs(kit.wheelPositions[0].z - kit.wheelPositions[2].z);
  std::vector<Vec2> points{flat(car.position())};
  for (const Vec3& p : route.points) points.push_back(flat(p));
  const int n = static_cast<int>(points.size());
  // Index in `points` (one ahead of the route's) where the car starts backing.
  const int cusp = route.reverseFrom > 0 && route.reverseFrom + 1 < n - 1 ? route.reverseFrom + 1 : -1;
  goalPoint_ = points.back();
  approachBackwards_ = cusp > 0;
  Vec2 lastLeg = n >= 2 ? points[n - 1] - points[n - 2] : flat(car.forward());
  if (length(lastLeg) < 1e-3f) lastLeg = flat(car.forward());
  approach_ = lastLeg / length(lastLeg);
  if (goal == Goal::Park && length(flat(route.goalForward)) > 1e-3f) {
    Vec2 facing = flat(route.goalForward) / length(flat(route.goalForward));
    approach_ = approachBackwards_ ? -facing : facing;
  }
  const Vec2 beyond = goal == Goal::Stop ? Vec2(0.f) : approach_;
  if (cusp > 0) {
    legs_.push_back(makeLeg(std::vector<Vec2>(points.begin(), points.begin() + cusp + 1), false, false, Vec2(0.f)));
    legs_.push_back(makeLeg(std::vector<Vec2>(points.begin() + cusp, points.end()), true, true, beyond));
  } else {
    legs_.push_back(makeLeg(points, false, true, beyond));
  }
}

float Autopilot::progressOn(const Leg& leg, Vec2 at) {
  float best = 1e30f, bestArc = 0.f;
  size_t bestSegment = segment_;
  float start = 0.f;
  for (size_t i = 0; i + 1 < leg.points.size(); ++i) {
    Vec2 a = leg.points[i], b = leg.points[i + 1];
    float len = length(b - a);
    if (i >= segment_ && i <= segment_ + 2 && len > 1e-4f) {
      float t = ((at.x - a.x) * (b.x - a.x) + (at.y - a.y) * (b.y - a.y)) / (len * len);
      // The first segment reaches back and the last one on, so the car's
      // place before the start or past the end still reads as such.
      const bool first = i == 0, final = i + 2 == leg.points.size();
      t = std::clamp(t, first ? -10.f : 0.f, final ? 10.f : 1.f);
      float d = length(a + (b - a) * t - at);
      if (d < best - 1e-3f) {
        best = d;
        bestArc = start + t * len;
        bestSegment = i;
      }
    }
    start += len;
  }
  segment_ = bestSegment;
  return bestArc;
}

Vec2 Autopilot::pointAt(const Leg& leg, float arc) {
  float start = 0.f;
  for (size_t i = 0; i + 1 < leg.points.size(); ++i) {
    Vec2 a = leg.points[i], b = leg.points[i + 1];
    float len = length(b - a);
    if (arc <= start + len || i + 2 == leg.points.size()) return len > 1e-4f ? a + (b - a) * ((arc - start) / len) : b;
    start += len;
  }
  return leg.points.back();
}

void Autopilot::shuttle() {
  const Vec2 at = flat(car_.position());
  const Vec2 away = goalPoint_ - approach_ * shuttleRoom_;
  legs_.resize(leg_);
  legs_.push_back(makeLeg({at, away}, !approachBackwards_, false, Vec2(0.f)));
  legs_.push_back(makeLeg({away, goalPoint_}, approachBackwards_, true, approach_));
  segment_ = 0;
}

DrivingInput Autopilot::pedals(float targetKmh) const {
  DrivingInput in;
  const float speed = kit_.speedKmh();
  if (std::fabs(targetKmh) < 0.1f) {
    // Held by the handbrake: the foot brake would put the box into reverse.
    in.handbrake = 1.f;
    if (speed > 2.f) in.brake = 0.6f;
    if (speed < -2.f) in.throttle = 0.6f;
    return in;
  }
  // The automatic box drives backwards on the brake pedal and stops on the
  // throttle, so "go" and "slow" swap with the direction wanted.
  const bool forwards = targetKmh > 0.f;
  float& go = forwards ? in.throttle : in.brake;
  float& slow = forwards ? in.brake : in.throttle;
  const float along = forwards ? speed : -speed;  // km/h the way we want to go
  const float want = std::fabs(targetKmh);
  if (along < want - 0.5f) go = std::clamp(0.25f + 0.08f * (want - along), 0.f, 0.8f);
  else if (along > want + 1.5f) slow = std::clamp(0.06f * (along - want), 0.05f, 0.8f);
  return in;
}

DrivingInput Autopilot::drive(float dt) {
  Vec2 right = flat(car_.right());
  if (length(right) > 1e-4f) right /= length(right);
  const Vec2 at = flat(car_.position());
  float arc = progressOn(legs_[leg_], at);
  while (!legs_[leg_].last && legs_[leg_].end - arc < kLegDoneMetres) {
    ++leg_;
    segment_ = 0;
    arc = progressOn(legs_[leg_], at);
  }
  if (legs_[leg_].last && goal_ != Goal::Finish && arc - legs_[leg_].end > kOvershootMetres) {
    shuttle();
    arc = progressOn(legs_[leg_], at);
  }
  const Leg& leg = legs_[leg_];
  const float remaining = leg.end - arc;
  const float speed = kit_.speedKmh();

  if (escapeSeconds_ > 0.f) {
    escapeSeconds_ -= dt;
    DrivingInput in = pedals(leg.backwards ? kCreepKmh + 2.f : -(kCreepKmh + 2.f));
    in.steer = -kit_.steerAngle() / std::max(kit_.maxSteerAngle, 1.f);
    return in;
  }
  if (leg.last && goal_ == Goal::Stop && remaining < kStopMetres) return pedals(0.f);

  // Pure pursuit: the arc through the pursuit point, as a steering angle.
  // Nearer at walking pace, so tight weaves are followed, not cut.
  const float lookahead = leg.backwards ? 3.5f : goal_ == Goal::Finish ? 3.f : 4.5f;
  const Vec2 to = pointAt(leg, arc + lookahead) - at;
  const float reach = std::max(length(to), 0.5f);
  const float lateral = to.x * right.x + to.y * right.y;
  const float curvature = 2.f * lateral / (reach * reach);
  const float steerDegrees = glm::degrees(std::atan(curvature * wheelBase_));
  const float steer = std::clamp(steerDegrees / std::max(kit_.maxSteerAngle, 1.f), -1.f, 1.f);

  float target = leg.backwards ? kReverseKmh : goal_ == Goal::Finish ? kCourseKmh : kCruiseKmh;
  target *= 1.f - 0.5f * std::fabs(steer);
  if (!leg.last || goal_ != Goal::Finish) target = std::min(target, kCreepKmh + 1.5f * std::max(remaining, 0.f));
  target = std::max(target, goal_ == Goal::Stop && leg.last ? 1.5f : kCreepKmh);
  DrivingInput in = pedals(leg.backwards ? -target : target);
  in.steer = steer;

  // A car held by the game (a barrier's ticket cut-scene) is not stuck.
  stuckSeconds_ = std::fabs(speed) < 0.8f && kit_.canControl ? stuckSeconds_ + dt : 0.f;
  if (stuckSeconds_ > kStuckSeconds) {
    stuckSeconds_ = 0.f;
    escapeSeconds_ = kEscapeSeconds;
  }
  return in;
}

}  // namespace bl
