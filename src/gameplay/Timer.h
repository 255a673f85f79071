#pragma once
// The level's countdown in game time: shows minutes and seconds left and,
// once they run out, "Time Over", and fails the level through the level
// outcome of its own scene, once.
#include <cstdint>
#include <string>

#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/ui/Text.h"

namespace bl {

class Timer : public Behaviour {
 public:
  // The timer of the running gameplay scene (the last one started).
  static Ref<Timer> Instance;

  float totalTimeSec = 0.f;  // seconds of game time left; the level's limit at start
  Ref<Text> TimeText;
  bool TimeOver = false;  // the time ran out; nothing more is reported

  void start() override;
  void update() override;

  // Puts `seconds` back on a countdown (a revive after the time ran out):
  // counting and reporting start again.
  void giveTime(float seconds);

  // A countdown's label: formatted and written only when the whole seconds
  // it shows change, though it is asked every frame.
  class SecondsLabel {
   public:
    void show(Text* label, float secondsLeft);
    void forget() { on_.reset(); }

   private:
    float seconds_ = 0.f;
    Ref<Text> on_;  // the label showing them
  };

  // One frame of a countdown shown on `label`: takes `dt` game seconds off
  // `secondsLeft` while time is left, and in the frame it runs out (once:
  // `over` latches) shows "Time Over" and returns true. The truck mission's
  // clock counts the same way.
  static bool countDown(float& secondsLeft, bool& over, float dt, Text* label, SecondsLabel& shown);

  // "MM:SS": whole minutes (at least two digits, more for 100 minutes and
  // up), then whole seconds within the minute.
  static std::string format(float secondsLeft);

 private:
  // The frame this timer started in: its duration was measured before the
  // level existed (under the previous scene's time scale), so it is not
  // taken off the level's time.
  uint64_t startFrame_ = 0;
  SecondsLabel shown_;
};

}  // namespace bl
