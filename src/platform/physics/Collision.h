#pragma once
// What a collision-enter callback receives: the other object and its
// collider, valid only during the callback.
#include "platform/Math.h"

namespace bl {

class Object;
class Collider;

struct Collision {
  Object* other = nullptr;          // the object hit (owner of `collider`)
  Collider* collider = nullptr;     // the other's collider
  Vec3 point{0.f};                  // a contact point, world
  Vec3 relativeVelocity{0.f};
};

}  // namespace bl
