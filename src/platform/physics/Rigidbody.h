#pragma once
// A dynamic or kinematic body. Kinematic bodies hold still unless code moves
// their object; the flag can be switched at run time. Drag is linear
// damping; a change of drag, mass or useGravity takes effect on the next
// physics step.
#include "platform/Component.h"
#include "platform/Math.h"

class btRigidBody;

namespace bl {

class PhysicsWorld;

class Rigidbody : public Component {
 public:
  float mass = 1.f;           // kilograms
  float drag = 0.f;           // per second: speed falls by about e^-drag each second
  float angularDrag = 0.05f;  // per second, for spin
  bool useGravity = true;

  bool isKinematic() const { return kinematic_; }
  void setKinematic(bool kinematic);

  Vec3 velocity() const;  // metres per second, world axes
  void setVelocity(const Vec3& v);
  void setAngularVelocity(const Vec3& w);

  // The Bullet body while in a world (vehicle kit), else null.
  btRigidBody* bulletBody() const { return body_; }

 protected:
  void onEnabled() override;
  void onDisabled() override;

  bool kinematic_ = false;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  btRigidBody* body_ = nullptr;  // owned by the world
  // Velocities set before the body exists are applied when it is made.
  Vec3 pendingVelocity_{0.f};
  Vec3 pendingAngularVelocity_{0.f};
};

}  // namespace bl
