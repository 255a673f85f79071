#pragma once
// Who touched a trigger: a vehicle's shapes may sit on child objects, so a
// tag counts when either the touching shape's object or the body it moves
// with carries it.
#include <string_view>

#include "platform/Object.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace bl::level {

// The object that moves with the touching shape: its body's object, or the
// shape's own object for a static shape.
inline Object& bodyObject(Collider& shape) {
  Rigidbody* body = shape.attachedRigidbody();
  return body ? body->object() : shape.object();
}

inline bool carriesTag(Collider& shape, std::string_view tag) {
  return shape.object().tag() == tag || bodyObject(shape).tag() == tag;
}

}  // namespace bl::level
