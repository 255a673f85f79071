#pragma once
// The mode selection screen: one button per game mode, each opening that
// mode's level selection; back to the main menu; two other-title links.
// Its buttons play no click.
#include "platform/Behaviour.h"

namespace bl {

class modeselection : public Behaviour {
 public:
  void start() override;

  void mode1();
  void mode2();
  void mode3();
  void backtomenu();
  void Stunt1();
  void Stunt_Bike1();
};

}  // namespace bl
