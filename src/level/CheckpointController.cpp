// A checkpoint route: gates passed in order, each hidden once passed; the
// final parking is revealed after the last one.
#include "level/CheckpointController.h"

#include "platform/Engine.h"
#include "platform/render/Renderer.h"

namespace bl {

// CheckpointActivated() takes gates from the list by index and uses them untested, so an unset
// element must be caught here by its number.
std::string CheckpointController::validate() const {
  // With no gate the route never ends, and its final parking stays hidden:
  // the level could not be won.
  if (CheckpointsList.empty())
    return "CheckpointsList is empty: a route needs at least one gate before its final parking";
  for (size_t i = 0; i < CheckpointsList.size(); ++i)
    if (!CheckpointsList[i]) return "CheckpointsList element " + std::to_string(i) + " is not set";
  return {};
}

void CheckpointController::start() {
  Object* parking = object().scene()->findWithTag("FinalParking");
  Object* arrow = object().scene()->findWithTag("Arrow");
  auto* look = arrow ? arrow->getComponent<LookAtTargetController>() : nullptr;
  // Both are looked up before anything is changed. Leaving here keeps Arrow and FinalParking
  // unset, which CheckpointActivated() takes as a route that never started.
  if (!parking || !look) {
    engine().log(object().path() + ": CheckpointController needs an active object tagged " +
                 (!parking ? "\"FinalParking\"" : "\"Arrow\" carrying a LookAtTargetController") +
                 "; the route does not start");
    return;
  }
  FinalParking = Ref<Object>(parking);
  Arrow = Ref<LookAtTargetController>(look);
  // Hidden only after the lookup above, which needs the object active.
  FinalParking->setActive(false);
  if (CheckpointsList.empty()) return;
  // Every gate gets mat1 first; SetCurrentCheckpoint() then gives mat2 to the current one, so the
  // order matters.
  for (auto& gate : CheckpointsList)
    if (gate) setGateMaterial(*gate, mat1);
  CheckpointId = 0;
  SetCurrentCheckpoint(*CheckpointsList[0]);
}

// Retires the previous gate and makes this one current: it gets the listener, the arrow's target,
// and mat2. Gates further on have no listener from this route, so driving through them early does
// not advance it.
void CheckpointController::SetCurrentCheckpoint(Checkpoint& checkpoint) {
  if (CurrentCheckpoint) {
    CurrentCheckpoint->object().setActive(false);
    // This runs while the old gate is still calling its handlers; the gate loops over a copy, so
    // removing one here does not disturb it.
    CurrentCheckpoint->removeHandler(this);
  }
  CurrentCheckpoint = Ref<Checkpoint>(&checkpoint);
  // The handler holds a Ref and tests it, so a gate that outlives this controller does not call
  // into a destroyed object.
  checkpoint.addHandler(this, [self = Ref<CheckpointController>(this)] {
    if (self) self->CheckpointActivated();
  });
  Arrow->Target = Ref<Object>(&checkpoint.object());
  checkpoint.object().setActive(true);
  setGateMaterial(checkpoint, mat2);
}

// Called by the current gate when the player's car enters it. With three gates, CheckpointId goes
// from 0 to 1 and 2, each choosing the next gate; 3 equals the list size and ends the route.
void CheckpointController::CheckpointActivated() {
  if (!Arrow || !FinalParking) return;  // the route never started
  ++CheckpointId;
  if (CheckpointId < static_cast<int32_t>(CheckpointsList.size())) {
    SetCurrentCheckpoint(*CheckpointsList[CheckpointId]);
    return;
  }
  // No next gate follows, so SetCurrentCheckpoint() is not called and the last gate has to be
  // hidden and unhooked here.
  if (CurrentCheckpoint) {
    CurrentCheckpoint->object().setActive(false);
    CurrentCheckpoint->removeHandler(this);
  }
  Arrow->Target = FinalParking;
  FinalParking->setActive(true);
}

void CheckpointController::setGateMaterial(Checkpoint& gate, Material* material) {
  // Reaches one renderer in the gate or its children; a gate without one still works but shows no
  // change.
  if (auto* r = gate.object().getComponentInChildren<Renderer>()) r->setSharedMaterial(material);
}

BL_REGISTER_CLASS(CheckpointController, [](auto& c) {
  c.field("CheckpointsList", &CheckpointController::CheckpointsList);
  c.field("Arrow", &CheckpointController::Arrow);
  c.field("mat1", &CheckpointController::mat1).required();
  c.field("mat2", &CheckpointController::mat2).required();
  c.field("CurrentCheckpoint", &CheckpointController::CurrentCheckpoint);
  c.field("CheckpointId", &CheckpointController::CheckpointId);
  c.field("FinalParking", &CheckpointController::FinalParking);
  c.op("CheckpointActivated", &CheckpointController::CheckpointActivated);
});

}  // namespace bl
