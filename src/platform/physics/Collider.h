#pragma once
// Collision shapes placed by their object's transform. A collider on an
// object without a Rigidbody (here or on an ancestor) is static. A trigger
// collider reports enter/stay/exit instead of colliding.
//
// Shape size, center and the object's scale are read when the collider
// enters the physics world (enabled in an active object). Hazard: a
// collider added by code to a running scene enters at once, with the field
// values it has then; set them and disable/enable it to rebuild the shape.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

class btCollisionShape;
class btTriangleMesh;

namespace bl {

class Rigidbody;
class Object;
class PhysicsWorld;

// A built collision shape; the mesh holds a triangle mesh's data.
struct ColliderShape {
  ColliderShape();
  ~ColliderShape();
  ColliderShape(ColliderShape&&) noexcept;
  ColliderShape& operator=(ColliderShape&&) noexcept;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleMesh> mesh;
};

class Collider : public Component {
 public:
  bool isTrigger = false;
  Vec3 center{0.f};  // local offset of the shape

  // The body this collider moves with (on this object or an ancestor), or
  // null for a static collider.
  Rigidbody* attachedRigidbody() const;
  // The object reported to others as "the other": the attached body's
  // object, else this collider's own object.
  Object& bodyObject() const;

  // The shape in the collider object's own frame (center applied by the
  // caller), with `scale` (the object's world scale) baked in.
  virtual ColliderShape buildShape(const Vec3& scale) const = 0;
  // Triangle meshes stay static even under a body.
  virtual bool staticOnly() const { return false; }

 protected:
  void onEnabled() override;
  void onDisabled() override;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;  // set while the collider is in a world
};

class BoxCollider : public Collider {
 public:
  Vec3 size{1.f};  // full extents, local units
  ColliderShape buildShape(const Vec3& scale) const override;
  std::string validate() const override;
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  ColliderShape buildShape(const Vec3& scale) const override;
  std::string validate() const override;
};

// Upright along the local Y axis.
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.f;  // end to end
  ColliderShape buildShape(const Vec3& scale) const override;
  std::string validate() const override;
};

// Upright along the local Y axis.
class CylinderCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 1.f;
  ColliderShape buildShape(const Vec3& scale) const override;
  std::string validate() const override;
};

// A static triangle mesh (ramps, kerbs): vertices in local units, three
// indices per triangle.
class MeshCollider : public Collider {
 public:
  // Far more than a ramp or a kerb needs; a bigger mesh is refused by
  // validate() rather than slowing every contact of the level.
  static constexpr size_t kMaxVertices = 65536;
  static constexpr size_t kMaxTriangles = 131072;

  std::vector<Vec3> vertices;
  std::vector<int32_t> indices;
  ColliderShape buildShape(const Vec3& scale) const override;
  bool staticOnly() const override { return true; }
  std::string validate() const override;
};

}  // namespace bl
