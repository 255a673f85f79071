#pragma once
// Collision shapes placed by their object's transform. A collider on an
// object without a Rigidbody (here or on an ancestor) is static. A trigger
// collider reports enter/stay/exit instead of colliding.
#include "platform/Component.h"
#include <vector>

#include "platform/Math.h"

namespace bl {

class Rigidbody;

class Collider : public Component {
 public:
  bool isTrigger = false;
  Vec3 center{0.f};  // local offset of the shape

  // The body this collider moves with (on this object or an ancestor), or
  // null for a static collider.
  Rigidbody* attachedRigidbody() const;
};

class BoxCollider : public Collider {
 public:
  Vec3 size{1.f};  // full extents, local units
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
};

// Upright along the local Y axis.
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.f;  // end to end
};

class CylinderCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 1.f;
};

// A static triangle mesh (ramps, kerbs): vertices in local units, three
// indices per triangle.
class MeshCollider : public Collider {
 public:
  std::vector<Vec3> vertices;
  std::vector<int32_t> indices;
};

}  // namespace bl
