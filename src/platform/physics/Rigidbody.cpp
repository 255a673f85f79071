// A body moved by the physics (dynamic) or held where its object is put
// (kinematic); the flag and the drag can change at any time.
#include "platform/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "platform/Engine.h"
#include "platform/Reflect.h"
#include "platform/physics/PhysicsWorld.h"

namespace bl {
namespace {
btVector3 toBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
Vec3 toVec(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
}  // namespace

// The new flag is stored before the world is told, so bodyModeChanged can read the new mode from
// the body. Outside a world only the flag changes.
void Rigidbody::setKinematic(bool kinematic) {
  if (kinematic == kinematic_) return;
  kinematic_ = kinematic;
  if (world_) world_->bodyModeChanged(*this);
}

// While a body exists the answer is Bullet's live value; pendingVelocity_ holds just the last
// velocity set and does not follow the simulation.
Vec3 Rigidbody::velocity() const { return body_ ? toVec(body_->getLinearVelocity()) : pendingVelocity_; }

// A call while kinematic is dropped entirely, pending value included, so switch the flag off
// before setting a speed.
void Rigidbody::setVelocity(const Vec3& v) {
  if (kinematic_) return;
  pendingVelocity_ = v;
  if (!body_) return;
  body_->setLinearVelocity(toBt(v));
  // Bullet does not wake a sleeping body when its velocity is set; without this it could stay at
  // rest despite the new speed.
  body_->activate(true);
}

void Rigidbody::setAngularVelocity(const Vec3& w) {
  if (kinematic_) return;
  pendingAngularVelocity_ = w;
  if (!body_) return;
  body_->setAngularVelocity(toBt(w));
  body_->activate(true);
}

void Rigidbody::onEnabled() { engine().system<PhysicsWorld>().addBody(*this); }

void Rigidbody::onDisabled() {
  if (world_) world_->removeBody(*this);
}

BL_REGISTER_CLASS(Rigidbody, [](auto& c) {
  c.field("mass", &Rigidbody::mass);
  c.field("drag", &Rigidbody::drag);
  c.field("angularDrag", &Rigidbody::angularDrag);
  c.field("useGravity", &Rigidbody::useGravity);
  c.custom(
      "isKinematic", "bool",
      [](Component& comp, const Value& v, LoadContext& ctx) {
        bool on = false;
        std::string err = FieldCodec<bool>::decode(v, ctx, on);
        // Going through the setter lets a body already in a world switch mode; a failed decode
        // leaves the flag as it was.
        if (err.empty()) static_cast<Rigidbody&>(comp).setKinematic(on);
        return err;
      },
      [](const Component& comp) { return Value(static_cast<const Rigidbody&>(comp).isKinematic()); });
});

}  // namespace bl
