// Keeps the player's car in view from behind: swings round behind it with
// damping, rises and falls with it, and never hides it behind a wall.
#include "platform/vehicle/ChaseCamera.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/Reflect.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleKit.h"

namespace bl {
namespace {

// Moves `from` toward `to` along the shorter way round, by `t` of the gap.
float lerpDegrees(float from, float to, float t) {
  float gap = std::fmod(to - from + 540.f, 360.f) - 180.f;
  return from + gap * t;
}

}  // namespace

void ChaseCamera::setPlayerVehicle(VehicleController* vehicle) {
  target_ = Ref<VehicleController>(vehicle);
  placed_ = false;
}

void ChaseCamera::onEnabled() {
  kit_ = &engine().system<VehicleKit>();
  kit_->addCamera(*this);
  placed_ = false;
}

void ChaseCamera::onDisabled() {
  if (kit_) kit_->removeCamera(*this);
  kit_ = nullptr;
}

void ChaseCamera::follow(float dt) {
  VehicleController* vehicle = target_.get();
  if (!vehicle || !vehicle->object().activeInHierarchy()) return;
  Object& car = vehicle->object();
  const Vec3 carPos = car.position();
  Vec3 ahead = car.forward();
  ahead.y = 0.f;
  const float carYaw = glm::length(ahead) > 1e-4f ? yawDegrees(ahead) : yaw_;
  if (!placed_) {
    yaw_ = carYaw;
    eyeHeight_ = carPos.y + height;
    placed_ = true;
  } else {
    yaw_ = lerpDegrees(yaw_, carYaw, 1.f - std::exp(-rotationDamping * dt));
    eyeHeight_ += (carPos.y + height - eyeHeight_) * (1.f - std::exp(-heightDamping * dt));
  }
  const float rad = yaw_ * 3.14159265f / 180.f;
  const Vec3 back(-std::sin(rad), 0.f, -std::cos(rad));
  Vec3 eye = carPos + back * distance;
  eye.y = eyeHeight_;
  const Vec3 look = carPos + kUp * lookHeight;
  // Pull in before a wall between the car and the wanted spot.
  PhysicsWorld::RayHit hit;
  const Rigidbody* own = car.getComponent<Rigidbody>();
  if (engine().system<PhysicsWorld>().raycast(look, eye, &hit, own)) {
    Vec3 toLook = look - hit.point;
    float room = glm::length(toLook);
    eye = room > wallMargin ? hit.point + toLook / room * wallMargin : look;
  }
  Object& cam = object();
  cam.setPosition(eye);
  if (glm::length(look - eye) > 1e-4f) cam.setRotation(lookRotation(look - eye));
}

BL_REGISTER_CLASS(ChaseCamera, [](auto& c) {
  c.field("distance", &ChaseCamera::distance);
  c.field("height", &ChaseCamera::height);
  c.field("lookHeight", &ChaseCamera::lookHeight);
  c.field("rotationDamping", &ChaseCamera::rotationDamping);
  c.field("heightDamping", &ChaseCamera::heightDamping);
  c.field("wallMargin", &ChaseCamera::wallMargin);
  c.custom(
      "playerVehicle", "component",
      [](Component& comp, const Value& v, LoadContext& ctx) {
        Ref<VehicleController> target;
        std::string err = FieldCodec<Ref<VehicleController>>::decode(v, ctx, target);
        if (err.empty()) static_cast<ChaseCamera&>(comp).setPlayerVehicle(target.get());
        return err;
      },
      [](const Component& comp) {
        return FieldCodec<Ref<VehicleController>>::encode(Ref<VehicleController>(static_cast<const ChaseCamera&>(comp).playerVehicle()));
      });
});

}  // namespace bl
