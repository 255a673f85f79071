#pragma once
// The closest solid shape along a segment of the Bullet world, worked out
// exactly for each kind of shape the colliders make: boxes, spheres,
// capsules and cylinders by their geometry (a body's compound child by
// child), triangle meshes by Bullet's own triangle test. Bullet's ray test
// instead runs an iterative convex cast against every convex shape, which
// stops up to a millimetre short and costs most of a wheel ray.
//
// The broadphase picks the candidates; an object counts when its collision
// group and mask match the ray's (as Bullet's ray callbacks filter), it
// takes contact response (trigger volumes do not) and it is not `skip`.
// A segment starting inside a shape hits it at once (fraction 0) when the
// shape's nearest face looks against the segment, and passes through it
// otherwise, so a wheel sunk into a kerb still pushes up out of it.
#include <LinearMath/btVector3.h>

class btCollisionObject;
class btCollisionWorld;

namespace bl {

class ExactRaycast {
 public:
  struct Hit {
    const btCollisionObject* object = nullptr;
    btVector3 point{0, 0, 0};   // on the segment
    btVector3 normal{0, 1, 0};  // unit, world axes, facing the segment's start
    float fraction = 1.f;       // 0 at `from`, 1 at `to`
    int childIndex = -1;        // the compound child hit, -1 for other shapes
  };

  // The closest hit between `from` and `to`; false when there is none.
  static bool closest(btCollisionWorld& world, const btVector3& from, const btVector3& to, int group, int mask,
                      const btCollisionObject* skip, Hit& hit);
};

}  // namespace bl
