#pragma once
// The camera tests' judge of "the eye went into something": whether a point
// lies within a margin of the inside of any solid collider of a scene
// (boxes, cylinders, capsules, spheres; triggers do not count), worked out
// from the colliders' own shapes and their objects' transforms, apart from
// the physics engine the camera itself asks. And whether a point shows on
// a camera's screen.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"

namespace bl::test {

// The solid colliders of a scene's active objects as they stand now.
class SolidSet {
 public:
  explicit SolidSet(const Scene& scene) {
    for (const auto& root : scene.roots()) gather(*root, Vec3(1.f));
  }

  // The path of the first collider that holds `point` grown by `margin`
  // metres (colliders of `skip` and its children left out), or "".
  std::string at(const Vec3& point, float margin, const Object* skip = nullptr) const {
    for (const Solid& s : solids_)
      if (glm::length(point - s.centre) < s.reach + margin && holds(s, point, margin) && !under(*s.object, skip))
        return s.object->path();
    return {};
  }

  // What first hides `to` from `from` (sampled every 5 cm, `skip` left
  // out), or "".
  std::string between(const Vec3& from, const Vec3& to, const Object* skip) const {
    const float length = glm::length(to - from);
    const int steps = std::max(1, static_cast<int>(length / 0.05f));
    for (int i = 1; i < steps; ++i)
      if (std::string hit = at(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)), 0.f, skip);
          !hit.empty())
        return hit;
    return {};
  }

 private:
  enum class Kind { Box, Ball, Cylinder, Capsule };
  struct Solid {
    const Object* object;
    Kind kind;
    Vec3 centre;   // world
    Quat toLocal;  // world to the shape's frame
    Vec3 half;     // box half extents; else radius in x, half height in y
    float reach;   // bounding radius about `centre`
  };

  static bool under(const Object& o, const Object* skip) {
    for (const Object* p = &o; p && skip; p = p->parent())
      if (p == skip) return true;
    return false;
  }

  static bool holds(const Solid& s, const Vec3& point, float margin) {
    const Vec3 local = s.toLocal * (point - s.centre);
    switch (s.kind) {
      case Kind::Box:
        return std::fabs(local.x) < s.half.x + margin && std::fabs(local.y) < s.half.y + margin &&
               std::fabs(local.z) < s.half.z + margin;
      case Kind::Ball: return glm::length(local) < s.half.x + margin;
      case Kind::Cylinder:
        return std::hypot(local.x, local.z) < s.half.x + margin && std::fabs(local.y) < s.half.y + margin;
      case Kind::Capsule: {
        const Vec3 axis(0.f, std::clamp(local.y, -s.half.y, s.half.y), 0.f);
        return glm::length(local - axis) < s.half.x + margin;
      }
    }
    return false;
  }

  void gather(const Object& o, Vec3 parentScale) {
    if (!o.activeSelf()) return;
    const Vec3 scale = parentScale * glm::abs(o.localScale());
    for (const auto& c : o.components()) {
      auto* col = dynamic_cast<const Collider*>(c.get());
      if (!col || !col->enabled() || col->isTrigger) continue;
      const Quat rot = glm::normalize(o.rotation());
      Solid s{&o, Kind::Box, o.position() + rot * (col->center * scale), glm::inverse(rot), Vec3(0.f), 0.f};
      if (auto* box = dynamic_cast<const BoxCollider*>(col)) {
        s.half = glm::abs(box->size * scale) * 0.5f;
      } else if (auto* ball = dynamic_cast<const SphereCollider*>(col)) {
        s.kind = Kind::Ball;
        s.half.x = ball->radius * std::max({scale.x, scale.y, scale.z});
      } else if (auto* cyl = dynamic_cast<const CylinderCollider*>(col)) {
        s.kind = Kind::Cylinder;
        s.half = Vec3(cyl->radius * std::max(scale.x, scale.z), cyl->height * scale.y * 0.5f, 0.f);
      } else if (auto* cap = dynamic_cast<const CapsuleCollider*>(col)) {
        s.kind = Kind::Capsule;
        const float r = cap->radius * std::max(scale.x, scale.z);
        s.half = Vec3(r, std::max(cap->height * scale.y - 2.f * r, 0.f) * 0.5f, 0.f);
      } else {
        continue;  // meshes are surfaces, not volumes
      }
      s.reach = s.kind == Kind::Box ? glm::length(s.half) : s.half.x + s.half.y;
      solids_.push_back(s);
    }
    for (const auto& child : o.children()) gather(*child, scale);
  }

  std::vector<Solid> solids_;
};

// Whether `point` falls on the screen of `camera` (aspect width/height),
// in front of it.
inline bool onScreen(const Camera& camera, float aspect, const Vec3& point) {
  const Vec4 clip = camera.projection(aspect) * camera.view() * Vec4(point, 1.f);
  if (clip.w <= 0.f) return false;
  return std::fabs(clip.x / clip.w) <= 1.f && std::fabs(clip.y / clip.w) <= 1.f;
}

}  // namespace bl::test
