#pragma once
// How each kind of particle effect behaves and looks: the presets an
// emitter names ("smoke", "fire", "dust", "exhaust", "confetti").
#include <string_view>

#include "platform/Math.h"

namespace bl {

struct ParticlePreset {
  const char* name;
  float lifeMin, lifeMax;  // seconds
  // Launch: along the emitter's up axis (+Y) at `speed` m/s, spread by up
  // to `spread` m/s in every direction; `inherit` of the emitter's own
  // velocity is added (exhaust left behind a moving car, not dragged along).
  float speed, spread, inherit;
  float lift;                 // m/s², upwards (warm smoke rises; confetti falls: negative)
  float drag;                 // share of velocity lost per second
  float sizeStart, sizeEnd;   // metres across
  float spin;                 // most radians per second either way
  Vec4 colorStart, colorEnd;  // sRGB, alpha included
  bool glows;                 // adds light (fire): unlit, added over what is behind
  bool flakes;                // square flakes (confetti) rather than soft puffs
  bool palette;               // each particle takes one of the confetti colours instead
  // Emits only while the emitter slides sideways faster than this (m/s),
  // more the faster it slides: wheel dust. 0: always.
  float slideSpeed;
};

// The preset of that name, or null.
const ParticlePreset* particlePreset(std::string_view name);
// "smoke, fire, ..." for messages.
const char* particlePresetNames();
// The colours confetti picks from (sRGB).
const Vec4& confettiColor(unsigned index);

}  // namespace bl
