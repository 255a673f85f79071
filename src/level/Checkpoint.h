#pragma once
// A gate of a checkpoint route: tells whoever listens when the player's car
// drives through it. Only the route's current gate has a listener.
#include <functional>
#include <vector>

#include "platform/Behaviour.h"

namespace bl {

class Checkpoint : public Behaviour {
 public:
  struct Handler {
    const void* owner;  // identifies the handler for removal
    std::function<void()> call;
  };
  // Called in the order added when the player's car enters the gate.
  std::vector<Handler> CheckpointActivated;

  void addHandler(const void* owner, std::function<void()> call);
  void removeHandler(const void* owner);

  void onTriggerEnter(Collider& other) override;
};

}  // namespace bl
