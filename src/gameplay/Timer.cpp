// The level's countdown in game time; at zero it shows "Time Over" and fails
// the level once, through the level outcome of its own scene (mode 1 or
// mode 2), never through a manager of a scene that is gone.
#include "gameplay/Timer.h"

#include <cmath>
#include <cstdio>

#include "gameplay/LevelOutcome.h"
#include "platform/Engine.h"

namespace bl {

Ref<Timer> Timer::Instance;

void Timer::start() {
  Instance = this;
  startFrame_ = engine().time().frameCount();
}

void Timer::update() {
  const float dt = engine().time().frameCount() != startFrame_ ? engine().time().deltaTime() : 0.f;
  if (!countDown(totalTimeSec, TimeOver, dt, TimeText.get(), shown_)) return;
  if (LevelOutcome* outcome = LevelOutcome::of(object())) outcome->fail();
  else engine().log("Timer: the time is over but no level play manager runs in this scene");
  engine().log("timeover");
}

bool Timer::countDown(float& secondsLeft, bool& over, float dt, Text* label, SecondsLabel& shown) {
  if (secondsLeft > 0.f) {
    secondsLeft -= dt;
    shown.show(label, secondsLeft);
  }
  // The same frame that used the time up ends on "Time Over", so a time
  // below zero is never shown.
  if (secondsLeft > 0.f || over) return false;
  over = true;
  if (label) label->setText("Time Over");
  shown.forget();
  return true;
}

void Timer::giveTime(float seconds) {
  totalTimeSec = seconds;
  TimeOver = false;
  shown_.show(TimeText.get(), totalTimeSec);
}

void Timer::SecondsLabel::show(Text* label, float secondsLeft) {
  if (!label) return;
  // The label changes once a second: it is formatted and written only then.
  const float whole = std::trunc(secondsLeft);
  if (on_.get() == label && whole == seconds_) return;
  label->setText(format(secondsLeft));
  seconds_ = whole;
  on_ = label;
}

std::string Timer::format(float secondsLeft) {
  // Truncated toward zero, like the label always was; the minutes field
  // grows past two digits rather than wrapping. Kept inside the long range
  // so an absurd limit cannot overflow the conversion.
  double seconds = std::fmin(std::fmax(static_cast<double>(secondsLeft), -1e15), 1e15);
  long long minutes = static_cast<long long>(seconds / 60.0);
  long long within = static_cast<long long>(std::fmod(seconds, 60.0));
  char text[48];
  std::snprintf(text, sizeof text, "%02lld:%02lld", minutes, within);
  return text;
}

BL_REGISTER_CLASS(Timer, [](auto& c) {
  c.field("totalTimeSec", &Timer::totalTimeSec);
  c.field("TimeText", &Timer::TimeText).required();
  c.field("TimeOver", &Timer::TimeOver);
});

}  // namespace bl
