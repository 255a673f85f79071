// Collider shapes: built from their fields and the object's world scale
// when they enter the physics world.
#include "platform/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/Reflect.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace bl {
namespace {

// Below this a shape degenerates in Bullet; sizes are clamped up to it.
constexpr float kMinExtent = 0.001f;

float maxOf(float a, float b) { return a > b ? a : b; }

// An empty result means the value is accepted; NaN fails the comparison and gets the message.
std::string positive(float value, const char* field) {
  if (value > 0.f) return {};
  return std::string(field) + " must be above 0";
}

}  // namespace

// Defined here, where Bullet's header is included, because destroying or replacing what the
// unique_ptr members own needs the complete types.
ColliderShape::ColliderShape() = default;
ColliderShape::~ColliderShape() = default;
ColliderShape::ColliderShape(ColliderShape&&) noexcept = default;
ColliderShape& ColliderShape::operator=(ColliderShape&&) noexcept = default;

// The search starts at the collider's own object and climbs, so the nearest body wins over one
// farther up.
Rigidbody* Collider::attachedRigidbody() const {
  for (const Object* o = &object(); o; o = o->parent())
    if (auto* rb = o->getComponent<Rigidbody>()) return rb;
  return nullptr;
}

// A trigger ignores any body above it and belongs to its own object; so does a collider with no
// body to attach to.
Object& Collider::bodyObject() const {
  Rigidbody* rb = isTrigger ? nullptr : attachedRigidbody();
  return rb ? rb->object() : object();
}

void Collider::onEnabled() { engine().system<PhysicsWorld>().addCollider(*this); }

void Collider::onDisabled() {
  // With world_ null there is no physics world to leave.
  if (world_) world_->removeCollider(*this);
}

// btBoxShape takes half extents. The absolute value lets a mirrored scale through: size (2, 1, 4)
// at scale (1, -2, 0.25) gives (1, 1, 0.5).
ColliderShape BoxCollider::buildShape(const Vec3& scale) const {
  Vec3 half = glm::max(glm::abs(size * scale) * 0.5f, Vec3(kMinExtent));
  ColliderShape s;
  s.shape = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
  return s;
}

std::string BoxCollider::validate() const {
  if (size.x > 0.f && size.y > 0.f && size.z > 0.f) return {};
  return "size must be above 0 on every axis";
}

// A sphere can't be stretched, so the largest axis scale applies to the whole of it: radius 0.5 at
// scale (1, 2, 3) becomes 1.5.
ColliderShape SphereCollider::buildShape(const Vec3& scale) const {
  float s = maxOf(maxOf(scale.x, scale.y), scale.z);
  ColliderShape out;
  out.shape = std::make_unique<btSphereShape>(maxOf(std::fabs(radius) * s, kMinExtent));
  return out;
}

std::string SphereCollider::validate() const { return positive(radius, "radius"); }

// The `height` field covers the whole capsule, caps included, and runs along y. At scale 1, height
// 2 with radius 0.5 leaves a straight part of 1; height 0.8 would leave -0.2, which is raised to 0
// and makes a sphere.
ColliderShape CapsuleCollider::buildShape(const Vec3& scale) const {
  float r = maxOf(std::fabs(radius) * maxOf(scale.x, scale.z), kMinExtent);
  // Bullet's height is the straight part between the two half spheres.
  float straight = maxOf(std::fabs(height) * scale.y - 2.f * r, 0.f);
  ColliderShape out;
  out.shape = std::make_unique<btCapsuleShape>(r, straight);
  return out;
}

std::string CapsuleCollider::validate() const {
  std::string e = positive(radius, "radius");
  return e.empty() ? positive(height, "height") : e;
}

// btCylinderShape takes half extents around the y axis, so the height is halved while the radius
// is used as it is: height 2 at a y scale of 1.5 gives 1.5. The larger of the x and z scales keeps
// the section round.
ColliderShape CylinderCollider::buildShape(const Vec3& scale) const {
  float r = maxOf(std::fabs(radius) * maxOf(scale.x, scale.z), kMinExtent);
  float h = maxOf(std::fabs(height) * scale.y * 0.5f, kMinExtent);
  ColliderShape out;
  out.shape = std::make_unique<btCylinderShape>(btVector3(r, h, r));
  return out;
}

std::string CylinderCollider::validate() const {
  std::string e = positive(radius, "radius");
  return e.empty() ? positive(height, "height") : e;
}

// Copies the vertices and valid triangles into a Bullet mesh, then builds a bounding-volume tree
// over it. The result carries the mesh beside the shape, as the shape reads from it.
ColliderShape MeshCollider::buildShape(const Vec3& scale) const {
  ColliderShape out;
  out.mesh = std::make_unique<btTriangleMesh>();
  const int count = static_cast<int>(vertices.size());
  // The vertices go in once each, as the indices share them. (Bullet's own
  // welding, addTriangle(..., true), searches every vertex so far for each
  // new one: hours for a big mesh.)
  out.mesh->preallocateVertices(count);
  out.mesh->preallocateIndices(static_cast<int>(indices.size()));
  for (const Vec3& vertex : vertices) {
    // The scale is baked into the vertices, so a later change of scale needs a newly built shape.
    const Vec3 v = vertex * scale;
    // With false, Bullet appends without looking for duplicates, so vertex i keeps index i. The
    // triangle indices below rely on that.
    out.mesh->findOrAddVertex(btVector3(v.x, v.y, v.z), false);
  }
  // Triangles naming a vertex that does not exist are skipped (validate()
  // refuses them in scene files; code-built meshes are checked here).
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    int32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
    out.mesh->addTriangleIndices(a, b, c);
  }
  if (out.mesh->getNumTriangles() == 0) {
    // Nothing to collide with: a tiny box keeps the collider in the world.
    out.mesh.reset();
    out.shape = std::make_unique<btBoxShape>(btVector3(kMinExtent, kMinExtent, kMinExtent));
    return out;
  }
  // The shape keeps a pointer to the mesh and doesn't own it, so the mesh must live as long as the
  // shape does. Moving the ColliderShape is fine, since the mesh stays at the same heap address.
  // The flag asks for a quantized tree, which takes less memory.
  out.shape = std::make_unique<btBvhTriangleMeshShape>(out.mesh.get(), true);
  return out;
}

std::string MeshCollider::validate() const {
  // The size limits come first, so an oversized mesh is refused before the loop goes through its
  // indices.
  if (vertices.size() > kMaxVertices)
    return std::to_string(vertices.size()) + " vertices, more than a mesh collider may have (" +
           std::to_string(kMaxVertices) + "): use a coarser mesh";
  if (indices.size() > 3 * kMaxTriangles)
    return std::to_string(indices.size() / 3) + " triangles, more than a mesh collider may have (" +
           std::to_string(kMaxTriangles) + "): use a coarser mesh";
  // The empty case is named separately because 0 also divides by 3.
  if (indices.empty() || indices.size() % 3 != 0) return "indices must hold three entries per triangle";
  for (size_t i = 0; i < indices.size(); ++i)
    if (indices[i] < 0 || indices[i] >= static_cast<int32_t>(vertices.size()))
      return "index " + std::to_string(indices[i]) + " (entry " + std::to_string(i) + ") names no vertex";
  return {};
}

// Registers the fields shared by the collider classes. A pointer to a base member has the type of
// the base, so it is cast to the class being registered, C.
template <class C>
void colliderFields(ClassBuilder<C>& c) {
  c.field("isTrigger", static_cast<bool C::*>(&Collider::isTrigger));
  c.field("center", static_cast<Vec3 C::*>(&Collider::center));
}

// Each collider registration calls colliderFields() first and then adds its own shape fields.
BL_REGISTER_CLASS(BoxCollider, [](auto& c) {
  colliderFields(c);
  c.field("size", &BoxCollider::size);
});
BL_REGISTER_CLASS(SphereCollider, [](auto& c) {
  colliderFields(c);
  c.field("radius", &SphereCollider::radius);
});
BL_REGISTER_CLASS(CapsuleCollider, [](auto& c) {
  colliderFields(c);
  c.field("radius", &CapsuleCollider::radius);
  c.field("height", &CapsuleCollider::height);
});
BL_REGISTER_CLASS(CylinderCollider, [](auto& c) {
  colliderFields(c);
  c.field("radius", &CylinderCollider::radius);
  c.field("height", &CylinderCollider::height);
});
BL_REGISTER_CLASS(MeshCollider, [](auto& c) {
  colliderFields(c);
  c.field("vertices", &MeshCollider::vertices);
  c.field("indices", &MeshCollider::indices);
});

}  // namespace bl
