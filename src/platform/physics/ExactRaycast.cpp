// Exact ray tests per shape kind, over the broadphase's candidates.
#include "platform/physics/ExactRaycast.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <initializer_list>
#include <utility>

namespace bl {
namespace {

// A segment o + t d (t in 0..1) in a shape's own frame, and the closest hit
// found so far over every shape (a new one must come before it).
struct LocalRay {
  // The direction keeps the segment's full length, so t is the fraction along it. Shape poses do
  // not scale, so t means the same in every shape's frame and hits on different shapes compare
  // directly.
  btVector3 o, d;
};

struct Found {
  btScalar t = 1.f;
  btVector3 normal{0, 1, 0};  // the shape's frame
};

constexpr btScalar kParallel = btScalar(1e-12);

// The segment starts inside a shape whose nearest face has normal `n`: it
// hits at once when it heads into that face's side, else it leaves.
bool fromInside(const LocalRay& r, const btVector3& n, Found& f) {
  // A segment running parallel to the face counts as leaving and passes through.
  if (n.dot(r.d) >= 0) return false;
  f.t = 0;
  f.normal = n;
  return true;
}

// Intersects the t ranges in which the segment lies between each pair of opposite faces: the
// latest entry and the earliest exit bound the overlap. With half extents 1, start (-3, 0, 0) and
// direction (4, 0, 0), x gives 0.5 to 1, y and z do not limit it, and the hit is at 0.5 with
// normal (-1, 0, 0).
bool rayBox(const LocalRay& r, const btVector3& half, btScalar best, Found& f) {
  btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
  int axis = -1;
  btScalar side = 0;
  for (int i = 0; i < 3; ++i) {
    // Parallel to these faces there is no crossing to divide for: the start lies between them for
    // the whole segment or the box is missed.
    if (std::fabs(r.d[i]) < kParallel) {
      if (r.o[i] < -half[i] || r.o[i] > half[i]) return false;
      continue;
    }
    const btScalar inv = btScalar(1) / r.d[i];
    btScalar t1 = (-half[i] - r.o[i]) * inv, t2 = (half[i] - r.o[i]) * inv;
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > enter) {
      enter = t1;
      axis = i;
      side = r.d[i] > 0 ? btScalar(-1) : btScalar(1);  // the face it comes through
    }
    if (t2 < leave) leave = t2;
  }
  // Either the ranges do not overlap and the line misses, or the box lies wholly behind the start.
  if (enter > leave || leave < 0) return false;
  if (enter >= 0) {
    if (enter >= best || axis < 0) return false;
    f.t = enter;
    f.normal.setZero();
    f.normal[axis] = side;
    return true;
  }
  // Inside: the nearest face.
  int k = 0;
  // The smallest gap to a face wins. With half extents 1 and start (0, 0.9, 0.2) the gaps are 1,
  // 0.1 and 0.8, so the normal is +y: a downward segment hits, an upward one passes.
  for (int i = 1; i < 3; ++i)
    if (half[i] - std::fabs(r.o[i]) < half[k] - std::fabs(r.o[k])) k = i;
  btVector3 n(0, 0, 0);
  n[k] = r.o[k] < 0 ? btScalar(-1) : btScalar(1);
  return fromInside(r, n, f);
}

// The entering root of |p + t d|^2 = radius^2 (p relative to the centre),
// or false when the line misses or the sphere lies behind.
bool enterSphere(const btVector3& p, const btVector3& d, btScalar radius, btScalar& t) {
  // The quadratic is a t^2 + 2 b t + c = 0, so the factors 2 and 4 cancel out of the root formula.
  // For p (-3, 0, 0), d (4, 0, 0) and radius 1: a = 16, b = -12, c = 8, disc = 16 and t = (12 - 4)
  // / 16 = 0.5.
  const btScalar a = d.dot(d), b = p.dot(d), c = p.dot(p) - radius * radius;
  const btScalar disc = b * b - a * c;
  // A near-zero a also covers a segment along a tube's axis, whose direction vanishes once the
  // axial part is removed.
  if (a <= kParallel || disc < 0) return false;
  t = (-b - std::sqrt(disc)) / a;
  return t >= 0;
}

bool raySphere(const LocalRay& r, btScalar radius, btScalar best, Found& f) {
  const btScalar c = r.o.length2() - radius * radius;
  if (c <= 0) {
    const btScalar len = r.o.length();
    // At the exact centre no face is nearest; the reversed direction serves as the normal, which
    // makes it a hit at once.
    return fromInside(r, len > 0 ? r.o / len : -r.d.normalized(), f);
  }
  btScalar t;
  if (!enterSphere(r.o, r.d, radius, t) || t >= best || t > 1) return false;
  f.t = t;
  f.normal = (r.o + r.d * t) / radius;
  return true;
}

// The side of a cylinder about `up` (radius, axial extent +-half), entered
// from outside its infinite tube.
bool enterTube(const LocalRay& r, int up, btScalar radius, btScalar half, btScalar& t, btVector3& n) {
  // Without the axial part the tube becomes a circle. The t found there also holds for the full
  // segment, which then gives the height of the crossing; crossings beyond the ends are left to
  // the caller's caps or spheres.
  btVector3 p = r.o, d = r.d;
  p[up] = 0;
  d[up] = 0;
  if (!enterSphere(p, d, radius, t)) return false;
  const btScalar axial = r.o[up] + r.d[up] * t;
  if (axial < -half || axial > half) return false;
  n = (p + d * t) / radius;
  return true;
}

bool rayCylinder(const LocalRay& r, int up, btScalar radius, btScalar half, btScalar best, Found& f) {
  btVector3 radial = r.o;
  radial[up] = 0;
  const btScalar out = radial.length();
  const btScalar axial = r.o[up];
  if (out <= radius && std::fabs(axial) <= half) {
    btVector3 n(0, 0, 0);
    // Compares the gap to the cap with the gap to the side. With radius 1, half 2, axial 1.8 and
    // out 0.5 the cap is nearer, 0.2 against 0.5. On the axis the cap is taken regardless, since
    // the radial direction would divide by zero.
    if (half - std::fabs(axial) < radius - out || out <= 0) n[up] = axial < 0 ? btScalar(-1) : btScalar(1);
    else n = radial / out;
    return fromInside(r, n, f);
  }
  btScalar bestT = best;
  btVector3 bestN;
  bool hit = false;
  btScalar t;
  btVector3 n;
  // A start within the tube but beyond an end can enter through a cap only.
  if (out > radius && enterTube(r, up, radius, half, t, n) && t < bestT) {
    bestT = t, bestN = n, hit = true;
  }
  // The cap on the segment's side.
  if (std::fabs(axial) > half && std::fabs(r.d[up]) > kParallel) {
    const btScalar face = axial < 0 ? -half : half;
    // From axial 3 towards a cap at 1 with an axial direction of -4, t is (1 - 3) / -4 = 0.5. A
    // segment heading away gives a negative t and is refused below.
    t = (face - axial) / r.d[up];
    btVector3 at = r.o + r.d * t;
    at[up] = 0;
    if (t >= 0 && t < bestT && at.length2() <= radius * radius) {
      bestN.setZero();
      bestN[up] = axial < 0 ? btScalar(-1) : btScalar(1);
      bestT = t, hit = true;
    }
  }
  if (!hit || bestT > 1) return false;
  f.t = bestT;
  f.normal = bestN;
  return true;
}

bool rayCapsule(const LocalRay& r, int up, btScalar radius, btScalar half, btScalar best, Found& f) {
  // The nearest point of the core segment, for the inside test.
  btVector3 core(0, 0, 0);
  core[up] = std::fmax(-half, std::fmin(half, r.o[up]));
  const btVector3 off = r.o - core;
  if (off.length2() <= radius * radius) {
    const btScalar len = off.length();
    return fromInside(r, len > 0 ? off / len : -r.d.normalized(), f);
  }
  btScalar bestT = best;
  btVector3 bestN;
  bool hit = false;
  btScalar t;
  btVector3 n;
  btVector3 radial = r.o;
  radial[up] = 0;
  if (radial.length2() > radius * radius && enterTube(r, up, radius, half, t, n) && t < bestT) {
    bestT = t, bestN = n, hit = true;
  }
  // Both end spheres are tested whole. Their inner halves cannot give a false hit, because the
  // start is outside the capsule and the earliest entry into tube or spheres is the entry into
  // their union.
  for (btScalar end : {-half, half}) {
    btVector3 centre(0, 0, 0);
    centre[up] = end;
    if (enterSphere(r.o - centre, r.d, radius, t) && t < bestT) {
      bestT = t, bestN = (r.o + r.d * t - centre) / radius, hit = true;
    }
  }
  if (!hit || bestT > 1) return false;
  f.t = bestT;
  f.normal = bestN;
  return true;
}

struct Candidates : btBroadphaseRayCallback {
  Candidates(const btVector3& from, const btVector3& to, int group, int mask, const btCollisionObject* skip,
             ExactRaycast::Hit& hit)
      : from_(from), to_(to), group_(group), mask_(mask), skip_(skip), hit_(hit) {
    // As Bullet's own ray callback prepares the broadphase walk.
    btVector3 dir = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    // The broadphase walks along the unit direction, so its limit is the segment's length, not 1.
    m_lambda_max = dir.dot(to - from);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    // Nothing comes before a hit at the start, so the remaining candidates need no test.
    if (best_ == 0) return false;
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object == skip_ || !object->hasContactResponse()) return true;
    // Both sides must accept each other: the object's group in the ray's mask and the ray's group
    // in the object's mask.
    if (!(proxy->m_collisionFilterGroup & mask_) || !(group_ & proxy->m_collisionFilterMask)) return true;
    shape(*object, object->getCollisionShape(), object->getWorldTransform(), -1);
    return true;
  }

  void shape(const btCollisionObject& object, const btCollisionShape* s, const btTransform& pose, int child) {
    if (s->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
      auto* compound = static_cast<const btCompoundShape*>(s);
      // Parts of a nested compound keep the outermost index, the one that matches the body's
      // collider list.
      for (int i = 0; i < compound->getNumChildShapes(); ++i)
        shape(object, compound->getChildShape(i), pose * compound->getChildTransform(i), child < 0 ? i : child);
      return;
    }
    const btTransform toLocal = pose.inverse();
    const btVector3 o = toLocal * from_;
    const LocalRay r{o, toLocal * to_ - o};
    Found f;
    bool hit = false;
    switch (s->getShapeType()) {
      case BOX_SHAPE_PROXYTYPE:
        // Bullet stores box extents reduced by the collision margin; adding it back gives the full
        // box.
        hit = rayBox(r, static_cast<const btBoxShape*>(s)->getHalfExtentsWithMargin(), best_, f);
        break;
      case SPHERE_SHAPE_PROXYTYPE:
        hit = raySphere(r, static_cast<const btSphereShape*>(s)->getRadius(), best_, f);
        break;
      case CAPSULE_SHAPE_PROXYTYPE: {
        auto* capsule = static_cast<const btCapsuleShape*>(s);
        hit = rayCapsule(r, capsule->getUpAxis(), capsule->getRadius(), capsule->getHalfHeight(), best_, f);
        break;
      }
      case CYLINDER_SHAPE_PROXYTYPE: {
        auto* cylinder = static_cast<const btCylinderShape*>(s);
        const int up = cylinder->getUpAxis();
        const btVector3 half = cylinder->getHalfExtentsWithMargin();
        // The radius is read from an axis across the cylinder: y when it stands along x, otherwise
        // x.
        hit = rayCylinder(r, up, half[up == 0 ? 1 : 0], half[up], best_, f);
        break;
      }
      default: bulletTest(object, s, pose, child); return;
    }
    // On a tie the earlier candidate stays.
    if (!hit || !(f.t < best_)) return;
    best_ = f.t;
    hit_.object = &object;
    hit_.fraction = f.t;
    hit_.normal = (pose.getBasis() * f.normal).normalized();
    hit_.point = from_.lerp(to_, f.t);
    hit_.childIndex = child;
  }

  // Triangle meshes (exact already) and any other shape: Bullet's test.
  void bulletTest(const btCollisionObject& object, const btCollisionShape* s, const btTransform& pose, int child) {
    btCollisionWorld::ClosestRayResultCallback ray(from_, to_);
    // Starting from the best fraction so far makes Bullet ignore whatever lies farther.
    ray.m_closestHitFraction = best_;
    ray.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    btTransform from(btQuaternion::getIdentity(), from_), to(btQuaternion::getIdentity(), to_);
    btCollisionWorld::rayTestSingle(from, to, const_cast<btCollisionObject*>(&object), s, pose, ray);
    if (!ray.hasHit() || !(ray.m_closestHitFraction < best_)) return;
    best_ = ray.m_closestHitFraction;
    hit_.object = &object;
    hit_.fraction = best_;
    hit_.normal = ray.m_hitNormalWorld.normalized();
    hit_.point = from_.lerp(to_, best_);
    hit_.childIndex = child;
  }

  btVector3 from_, to_;
  int group_, mask_;
  const btCollisionObject* skip_;
  ExactRaycast::Hit& hit_;
  // Shared by both kinds of test and shrinking with each hit. Starting at 1, it leaves out a
  // surface touched exactly at the segment's end.
  btScalar best_ = 1.f;
};

}  // namespace

bool ExactRaycast::closest(btCollisionWorld& world, const btVector3& from, const btVector3& to, int group, int mask,
                           const btCollisionObject* skip, Hit& hit) {
  hit = Hit{};
  // Compares the squared length, so segments up to about 1e-6 long find nothing; a zero length
  // could not be normalized for the broadphase walk. The hit is reset before this, so a false
  // return leaves the defaults.
  if ((to - from).length2() <= kParallel) return false;
  Candidates candidates(from, to, group, mask, skip, hit);
  world.getBroadphase()->rayTest(from, to, candidates);
  return hit.object != nullptr;
}

}  // namespace bl
