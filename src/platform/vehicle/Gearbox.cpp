// Gear changes take time: the box sits between gears for changeSeconds,
// then engages the gear asked for.
#include "platform/vehicle/Gearbox.h"

#include <cstddef>

namespace bl {

bool Gearbox::changeGear(int gear) {
  if (!hasGear(gear)) return false;
  if (changing_ && target_ == gear) return true;
  if (!changing_ && gear_ == gear) return true;
  target_ = gear;
  changing_ = true;
  secondsLeft_ = changeSeconds;
  if (secondsLeft_ <= 0.f) update(0.f);
  return true;
}

void Gearbox::update(float dt) {
  if (!changing_) return;
  secondsLeft_ -= dt;
  if (secondsLeft_ > 0.f) return;
  gear_ = target_;
  changing_ = false;
}

void Gearbox::autoShift(float rpm) {
  if (changing_ || gear_ < 0) return;
  if (rpm > shiftUpRpm && hasGear(gear_ + 1)) changeGear(gear_ + 1);
  else if (rpm < shiftDownRpm && gear_ > 0) changeGear(gear_ - 1);
}

float Gearbox::ratio() const {
  if (inNeutral()) return 0.f;
  if (gear_ < 0) return -reverseRatio;
  if (!hasGear(gear_)) return 0.f;
  return forwardRatios[static_cast<std::size_t>(gear_)];
}

}  // namespace bl
