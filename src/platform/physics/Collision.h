#pragma once
// What a collision-enter callback receives: the other object and its
// collider, valid only during the callback.
#include "platform/Math.h"

namespace bl {

class Object;
class Collider;

struct Collision {
  Object* other = nullptr;       // the other body's object (its Rigidbody's, else its collider's)
  Collider* collider = nullptr;  // the other's collider that touched
  Vec3 point{0.f};               // a contact point, world
  Vec3 relativeVelocity{0.f};    // metres per second: this body's velocity minus the other's at the point
};

}  // namespace bl
