/*
 * Reaches the engine through the owning object, so engine() needs that object to be set.
 */
#include "platform/Component.h"

#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/Reflect.h"

namespace bl {

Engine& Component::engine() const { return object_->engine(); }

std::string_view Component::typeName() const { return classInfo_ ? std::string_view(classInfo_->name) : "Component"; }

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Without an object in a scene only the flag changes; the engine is not told.
  if (object_ && object_->scene()) engine().enabledChanged(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && alive() && object_ && object_->activeInHierarchy(); }

}  // namespace bl
