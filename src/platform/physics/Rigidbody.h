#pragma once
// A dynamic or kinematic body. Kinematic bodies hold still unless code moves
// their object; the flag can be switched at run time. Drag is linear
// damping; a change takes effect on the next physics step.
#include "platform/Component.h"
#include "platform/Math.h"

namespace bl {

class Rigidbody : public Component {
 public:
  float mass = 1.f;
  float drag = 0.f;
  float angularDrag = 0.05f;
  bool useGravity = true;

  bool isKinematic() const { return kinematic_; }
  void setKinematic(bool kinematic);

  Vec3 velocity() const;
  void setVelocity(const Vec3& v);
  Vec3 angularVelocity() const;
  void setAngularVelocity(const Vec3& w);
  void addForce(const Vec3& force);  // newtons, world axes, applied next step

 protected:
  bool kinematic_ = false;
};

}  // namespace bl
