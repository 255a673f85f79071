// The truck mission's time counter: the played level's limit counted down in
// game time while the counter is shown and the instructions are not; at zero
// the mission fails, once.
#include "gameplay/MissionClock.h"

#include "gameplay/GameManager22.h"
#include "gameplay/LevelTimeLimit.h"
#include "gameplay/Timer.h"
#include "platform/Engine.h"

namespace bl {

void MissionClock::start() {
  GameManager22* mission = GameManager22::Inst.get();
  if (mission && mission->Levelno >= 0 && mission->Levelno < static_cast<int>(mission->Levels.size()))
    if (Object* level = mission->Levels[mission->Levelno].get())
      if (auto* limit = level->getComponent<LevelTimeLimit>()) secondsLeft = limit->seconds;
  if (label) label->setText(Timer::format(secondsLeft));
}

void MissionClock::update() {
  if (reported_) return;
  // The clock waits while the player reads the instructions.
  GameManager22* mission = GameManager22::Inst.get();
  if (mission && mission->InstructionPanal && mission->InstructionPanal->activeInHierarchy()) return;
  secondsLeft -= engine().time().deltaTime();
  if (secondsLeft > 0.f) {
    if (label) label->setText(Timer::format(secondsLeft));
    return;
  }
  reported_ = true;
  if (label) label->setText("Time Over");
  if (GameManager22::Inst) GameManager22::Inst->Failed();
}

BL_REGISTER_CLASS(MissionClock, [](auto& c) {
  c.field("secondsLeft", &MissionClock::secondsLeft);
  c.field("label", &MissionClock::label);
});

}  // namespace bl
