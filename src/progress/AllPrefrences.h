#pragma once
// First run: writes the starting value of every progress key that has none
// yet (sound on, no coins, level 0 of every mode), leaving stored ones alone.
#include "platform/Behaviour.h"

namespace bl {

class AllPrefrences : public Behaviour {
 public:
  void start() override;
};

}  // namespace bl
