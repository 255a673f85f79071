#pragma once
// A checkpoint route: the car must pass the gates in order; only the current
// gate listens and shows the highlight material, the arrow points at it, and
// the final parking appears once the last gate is passed.
#include <string>
#include <vector>

#include "level/Checkpoint.h"
#include "level/LookAtTargetController.h"
#include "platform/Behaviour.h"
#include "platform/render/Material.h"

namespace bl {

class CheckpointController : public Behaviour {
 public:
  std::vector<Ref<Checkpoint>> CheckpointsList;  // gates in driving order
  Ref<LookAtTargetController> Arrow;             // found at start (tag "Arrow")
  Material* mat1 = nullptr;                      // gates that are not current
  Material* mat2 = nullptr;                      // the current gate
  Ref<Checkpoint> CurrentCheckpoint;             // after the last gate: the last one
  int32_t CheckpointId = 0;                      // list length once the route is done
  Ref<Object> FinalParking;                      // found at start (tag "FinalParking")

  // Refuses a route with an empty slot in its gate list.
  std::string validate() const override;
  void start() override;

  void SetCurrentCheckpoint(Checkpoint& checkpoint);
  // The handler on the current gate: moves the route on.
  void CheckpointActivated();

 private:
  static void setGateMaterial(Checkpoint& gate, Material* material);
};

}  // namespace bl
