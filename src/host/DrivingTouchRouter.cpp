/*
 * Filters the engine's touches by what the UI covers and passes the rest to the driving controls,
 * if these are present and enabled.
 */
#include "host/DrivingTouchRouter.h"

#include "platform/Engine.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/DrivingControls.h"
#include "platform/vehicle/VehicleKit.h"

namespace bl::host {

void DrivingTouchRouter::route(Engine& engine, Vec2 screen) {
  VehicleKit& kit = engine.system<VehicleKit>();
  DrivingControls* controls = kit.drivingControls();
  if (!controls || !controls->isActiveAndEnabled()) return;
  const UiSystem& ui = engine.system<UiSystem>();
  free_.clear();
  for (const Touch& t : engine.input().touches())
    if (!ui.coversPoint(t.position)) free_.push_back(t);
  // An empty list is passed on too, so the controls are also told when no free touch is left.
  controls->handleTouches(free_, screen, ui.safeArea(), kit.controlScheme());
}

}  // namespace bl::host
