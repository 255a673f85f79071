#pragma once
// The truck mission's time counter: counts the level's time limit down in
// game time while its object is shown (the mission hides it on pause, win
// and failure) and the instructions are not, and fails the mission when it
// runs out.
#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/ui/Text.h"

namespace bl {

class MissionClock : public Behaviour {
 public:
  float secondsLeft = 120.f;  // game seconds; the played level's limit replaces it
  Ref<Text> label;

  void start() override;
  void update() override;

  // The mission hands over the played level's limit and its instruction
  // panel, during which the clock waits.
  void begin(float limitSeconds, Ref<Object> instructions);

 private:
  Ref<Object> instructions_;
  bool over_ = false;
};

}  // namespace bl
