/*
 * Shows and flips one boolean setting that the kit stores; the label text is rewritten only when
 * the state read back differs from the one last shown.
 */
#include "platform/vehicle/KitSettingSwitch.h"

#include "platform/Engine.h"
#include "platform/Reflect.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleKit.h"

namespace bl {

bool KitSettingSwitch::on() const { return engine().system<VehicleKit>().flag(setting.c_str(), onByDefault); }

void KitSettingSwitch::toggle() {
  if (setting.empty()) return;
  engine().system<VehicleKit>().setFlag(setting.c_str(), !on());
  showState();
}

void KitSettingSwitch::showState() {
  const int state = on() ? 1 : 0;
  // Without a label shown_ is left alone, so the text is still written once a label is set.
  if (state == shown_ || !label) return;
  shown_ = state;
  label->setText(caption + (state ? ": ON" : ": OFF"));
}

BL_REGISTER_CLASS(KitSettingSwitch, [](auto& c) {
  c.field("setting", &KitSettingSwitch::setting);
  c.field("onByDefault", &KitSettingSwitch::onByDefault);
  c.field("caption", &KitSettingSwitch::caption);
  c.field("label", &KitSettingSwitch::label);
  c.op("toggle", &KitSettingSwitch::toggle);
});

}  // namespace bl
