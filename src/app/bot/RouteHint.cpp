/*
 * Turns the hint's points from the object's own frame into world space; the w of 1 makes the
 * object's position count, not just its rotation and scale.
 */
#include "app/bot/RouteHint.h"

#include "platform/Object.h"
#include "platform/Reflect.h"

namespace bl {

std::vector<Vec3> RouteHint::worldPoints() const {
  const Mat4 toWorld = object().localToWorld();
  std::vector<Vec3> out;
  out.reserve(points.size());
  for (const Vec3& p : points) out.push_back(Vec3(toWorld * Vec4(p, 1.f)));
  return out;
}

BL_REGISTER_CLASS(RouteHint, [](auto& c) {
  c.field("points", &RouteHint::points);
  c.field("reverseFrom", &RouteHint::reverseFrom);
  c.field("shuttleRoom", &RouteHint::shuttleRoom);
});

}  // namespace bl
