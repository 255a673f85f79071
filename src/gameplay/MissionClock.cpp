// The truck mission's time counter: the played level's limit counted down in
// game time while the counter is shown and the instructions are not; at zero
// the mission fails, once.
#include "gameplay/MissionClock.h"

#include <utility>

#include "gameplay/LevelOutcome.h"
#include "gameplay/Timer.h"
#include "platform/Engine.h"

namespace bl {

void MissionClock::start() { shown_.show(label.get(), secondsLeft); }

void MissionClock::begin(float limitSeconds, Ref<Object> instructions) {
  secondsLeft = limitSeconds;
  instructions_ = std::move(instructions);
  shown_.show(label.get(), secondsLeft);
}

void MissionClock::update() {
  // The clock waits while the player reads the instructions.
  if (instructions_ && instructions_->activeInHierarchy()) return;
  if (!Timer::countDown(secondsLeft, over_, engine().time().deltaTime(), label.get(), shown_)) return;
  if (LevelOutcome* outcome = LevelOutcome::of(object())) outcome->fail();
}

BL_REGISTER_CLASS(MissionClock, [](auto& c) {
  c.field("secondsLeft", &MissionClock::secondsLeft);
  c.field("label", &MissionClock::label).required();
});

}  // namespace bl
