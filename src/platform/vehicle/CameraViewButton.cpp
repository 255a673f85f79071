/*
 * Keeps the label in step with the kit's view by asking for it on start, on each update and right
 * after a press.
 */
#include "platform/vehicle/CameraViewButton.h"

#include "platform/Engine.h"
#include "platform/Reflect.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleKit.h"

namespace bl {

void CameraViewButton::cycleView() {
  engine().system<VehicleKit>().cycleCameraView();
  showView();
}

void CameraViewButton::showView() {
  const CameraView view = engine().system<VehicleKit>().cameraView();
  // Without a label shown_ stays unchanged, so one assigned later still gets its text.
  if (static_cast<int>(view) == shown_ || !label) return;
  shown_ = static_cast<int>(view);
  label->setText(VehicleKit::viewName(view));
}

BL_REGISTER_CLASS(CameraViewButton, [](auto& c) {
  c.field("label", &CameraViewButton::label);
  c.op("cycleView", &CameraViewButton::cycleView);
});

}  // namespace bl
