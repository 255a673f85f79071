#pragma once
// The autopilot's driving: pedals and steering, as a player gives them,
// that take the car along a level's route to its goal. Pure pursuit of a
// point a few metres ahead on the route; the route's last leg may be driven
// backwards (backing into a bay). A bay that the car passes without
// completing is tried again by shuttling back and forth along its axis,
// and a car pushed against something backs off and tries again.
#include <vector>

#include "platform/Input.h"
#include "platform/Math.h"

namespace bl {

class Object;
class VehicleController;

class Autopilot {
 public:
  enum class Goal {
    Park,    // pass through the last point lined up with the route's last leg
    Finish,  // drive through the last point and on
    Stop,    // come to rest on the last point
  };

  // Target speeds, km/h.
  static constexpr float kCruiseKmh = 16.f;
  static constexpr float kCourseKmh = 10.f;  // through an obstacle course, where a touch costs a life
  static constexpr float kReverseKmh = 7.f;
  static constexpr float kCreepKmh = 3.5f;

  struct Route {
    std::vector<Vec3> points;  // world, from the start to the goal
    int reverseFrom = -1;      // index of the point from which the car backs; -1: never
    Vec3 goalForward{0.f};     // the way a parked car faces (Park); zero: along the last leg
    float shuttleRoom = 5.f;   // metres the car may back off the bay along its axis
  };

  // The car and its controller must outlive the autopilot.
  Autopilot(Object& car, VehicleController& kit, const Route& route, Goal goal);

  // The input for the next frame of `dt` seconds of game time.
  DrivingInput drive(float dt);

 private:
  struct Leg {
    std::vector<Vec2> points;  // ground plane (x, z)
    bool backwards = false;
    bool last = false;  // ends at the goal
    float end = 0.f;    // arc length of the leg's end (the goal on the last leg)
  };
  static Vec2 flat(const Vec3& v) { return Vec2(v.x, v.z); }

  static Leg makeLeg(std::vector<Vec2> points, bool backwards, bool last, Vec2 beyond);
  // Where on the leg the car is (arc length) and the point `ahead` metres on.
  float progressOn(const Leg& leg, Vec2 at);
  static Vec2 pointAt(const Leg& leg, float arc);
  // A pair of legs backing off the bay along its axis and coming in again.
  void shuttle();
  // Pedals for a signed target speed (km/h, negative backwards).
  DrivingInput pedals(float targetKmh) const;

  Object& car_;
  VehicleController& kit_;
  Goal goal_;
  Vec2 goalPoint_{0.f};
  Vec2 approach_{0.f, 1.f};  // direction of travel on the last leg
  bool approachBackwards_ = false;
  float shuttleRoom_ = 5.f;
  std::vector<Leg> legs_;
  size_t leg_ = 0;
  size_t segment_ = 0;  // the search for the nearest point only moves on
  float wheelBase_ = 2.6f;
  float stuckSeconds_ = 0.f;
  float escapeSeconds_ = 0.f;
};

}  // namespace bl
