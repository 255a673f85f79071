// A link of a checkpoint chain: the car passes it, the next link appears and
// this one goes away.
#include "level/checkpointcollect.h"

#include "level/ContactTag.h"
#include "platform/Scene.h"
#include "platform/physics/Collider.h"

namespace bl {

void checkpointcollect::onTriggerEnter(Collider& other) {
  if (!level::carriesTag(other, "Player")) return;
  // Off at once, so further shapes of the car in this step report nothing.
  if (auto* box = object().getComponent<BoxCollider>()) box->setEnabled(false);
  if (NextCheckPoint) NextCheckPoint->setActive(true);
  object().scene()->destroy(object());
}

BL_REGISTER_CLASS(checkpointcollect, [](auto& c) { c.field("NextCheckPoint", &checkpointcollect::NextCheckPoint); });

}  // namespace bl
