// A gate of a checkpoint route: passing it with the player's car calls the
// gate's listeners.
#include "level/Checkpoint.h"

#include <algorithm>

#include "level/ContactTag.h"

namespace bl {

void Checkpoint::addHandler(const void* owner, std::function<void()> call) {
  CheckpointActivated.push_back(Handler{owner, std::move(call)});
}

void Checkpoint::removeHandler(const void* owner) {
  auto it = std::find_if(CheckpointActivated.begin(), CheckpointActivated.end(),
                         [owner](const Handler& h) { return h.owner == owner; });
  if (it != CheckpointActivated.end()) CheckpointActivated.erase(it);
}

void Checkpoint::onTriggerEnter(Collider& other) {
  if (!level::carriesTag(other, "Player") || CheckpointActivated.empty()) return;
  // A handler removes itself (the route moves on), so call from a copy.
  auto handlers = CheckpointActivated;
  for (auto& h : handlers) h.call();
}

BL_REGISTER_CLASS(Checkpoint, [](auto&) {});

}  // namespace bl
