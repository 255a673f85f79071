// Wheel rays stop at the first solid shape below the wheel, worked out
// exactly per shape.
#include "platform/vehicle/VehicleRaycaster.h"

#include "platform/physics/ExactRaycast.h"
#include "platform/physics/PhysicsWorld.h"

namespace bl {

void* VehicleRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
  ExactRaycast::Hit hit;
  if (!ExactRaycast::closest(world_, from, to, PhysicsWorld::rayGroup(), PhysicsWorld::rayMask(), &chassis_, hit))
    return nullptr;
  result.m_hitPointInWorld = hit.point;
  result.m_hitNormalInWorld = hit.normal;
  result.m_distFraction = hit.fraction;
  // The vehicle only needs a non-null ground; it rolls on it as on fixed
  // ground.
  return const_cast<btCollisionObject*>(hit.object);
}

}  // namespace bl
