// The level's countdown in game time; at zero it shows "Time Over" and fails
// the level once, through the level play manager of its own scene (mode 1 or
// mode 2), never through a manager of a scene that is gone.
#include "gameplay/Timer.h"

#include <cmath>
#include <cstdio>

#include "gameplay/GameManager.h"
#include "gameplay/GameManger2.h"
#include "platform/Engine.h"

namespace bl {

Ref<Timer> Timer::Instance;

void Timer::start() {
  Instance = this;
  startFrame_ = engine().time().frameCount();
}

void Timer::update() {
  if (totalTimeSec > 0.f) {
    if (engine().time().frameCount() != startFrame_) totalTimeSec -= engine().time().deltaTime();
    showTime();
  }
  // The same frame that used the time up ends on "Time Over", so a time
  // below zero is never shown.
  if (totalTimeSec <= 0.f && !TimeOver) {
    TimeOver = true;
    if (TimeText) TimeText->setText("Time Over");
    shownOn_.reset();
    reportTimeOver();
    engine().log("timeover");
  }
}

void Timer::giveTime(float seconds) {
  totalTimeSec = seconds;
  TimeOver = false;
  showTime();
}

void Timer::showTime() {
  if (!TimeText) return;
  // The label changes once a second: it is formatted and written only then.
  const float whole = std::trunc(totalTimeSec);
  if (shownOn_.get() == TimeText.get() && whole == shownSeconds_) return;
  TimeText->setText(format(totalTimeSec));
  shownSeconds_ = whole;
  shownOn_ = TimeText;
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

void Timer::reportTimeOver() {
  Scene* mine = object().scene();
  if (GameManager::Instance && GameManager::Instance->object().scene() == mine) {
    GameManager::Instance->OnLevelFailed();
  } else if (GameManger2::Instance2 && GameManger2::Instance2->object().scene() == mine) {
    GameManger2::Instance2->OnLevelFailed2();
  } else {
    engine().log("Timer: the time is over but no level play manager runs in this scene");
  }
}

BL_REGISTER_CLASS(Timer, [](auto& c) {
  c.field("totalTimeSec", &Timer::totalTimeSec);
  c.field("TimeText", &Timer::TimeText);
  c.field("TimeOver", &Timer::TimeOver);
});

}  // namespace bl
