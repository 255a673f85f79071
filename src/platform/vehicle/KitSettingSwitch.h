#pragma once
// A button that switches one on/off setting of the vehicle kit (the
// parking sensors in the pause panels, say), kept at once in the kit's
// settings file; its label reads "CAPTION: ON" or "CAPTION: OFF".
#include <string>

#include "platform/Behaviour.h"
#include "platform/Ref.h"

namespace bl {

class Text;

class KitSettingSwitch : public Behaviour {
 public:
  std::string setting;      // the kit's key, e.g. "parkingSensors"
  bool onByDefault = true;  // its value while the file has none
  std::string caption;      // "SENSORS"
  Ref<Text> label;

  // Bound to the button.
  void toggle();
  bool on() const;

  void start() override { showState(); }
  void update() override { showState(); }

 private:
  void showState();
  int shown_ = -1;
};

}  // namespace bl
