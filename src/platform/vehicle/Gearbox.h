#pragma once
// A car's gearbox: gear -1 is reverse, 0 the first forward gear, 1.. the
// higher ones. Changing gear takes a set time, during which no gear is
// engaged (neutral). In forward gears
// it can shift up and down by engine revs.
#include <vector>

namespace bl {

class Gearbox {
 public:
  std::vector<float> forwardRatios{3.6f, 2.2f, 1.5f, 1.15f, 0.92f};
  float reverseRatio = 3.4f;
  float changeSeconds = 0.25f;  // scaled seconds in neutral per change
  float shiftUpRpm = 5800.f;
  float shiftDownRpm = 2400.f;

  int gear() const { return gear_; }  // the engaged gear (the old one while changing)
  int targetGear() const { return changing_ ? target_ : gear_; }
  bool changing() const { return changing_; }
  // No gear engaged: between gears.
  bool inNeutral() const { return changing_; }
  bool hasGear(int gear) const { return gear >= -1 && gear < static_cast<int>(forwardRatios.size()); }

  // Starts the timed change to `gear`; false (and nothing changes) when the
  // box has no such gear. Asking for the gear already engaged or being
  // engaged changes nothing.
  bool changeGear(int gear);
  // Advances a change by `dt` seconds.
  void update(float dt);
  // Forward gears only, when no change runs: one gear up above shiftUpRpm,
  // one down below shiftDownRpm.
  void autoShift(float rpm);
  // Ratio of the engaged gear, negative in reverse, 0 with none engaged.
  float ratio() const;

 private:
  int gear_ = 0;
  int target_ = 0;
  bool changing_ = false;
  float secondsLeft_ = 0.f;
};

}  // namespace bl
