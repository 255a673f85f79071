#pragma once
// A camera glide between two markers: at each press of the screen the object
// jumps to where a steady glide begun at scene start would be by now.
#include "platform/Behaviour.h"

namespace bl {

class camerarool : public Behaviour {
 public:
  Ref<Object> startMarker;
  Ref<Object> endMarker;
  float speed = 1.f;          // world units per second of game time
  float startTime = 0.f;      // game time at scene start, seconds
  float journeyLength = 0.f;  // marker distance at scene start, world units

  void start() override;
  void update() override;

  // Share of the way covered `elapsed` game seconds after the start, 0..1.
  // A journey of zero length counts as already arrived.
  float fraction(float elapsed) const;
};

}  // namespace bl
