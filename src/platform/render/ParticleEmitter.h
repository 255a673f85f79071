#pragma once
// Sends out particles of one preset (smoke, fire, dust, exhaust, confetti)
// from its object: `rate` a second while `emitting` and its object is
// active, from anywhere in the object's box (a unit cube under its world
// transform, so the object's scale shapes the area) and along the object's
// up axis. Particles live in the world once out: a moving car leaves its
// smoke behind. The ParticleSystem ages them on the game clock.
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace bl {

struct ParticlePreset;

class ParticleEmitter : public Component {
 public:
  std::string preset = "smoke";
  float rate = 10.f;  // particles a second
  bool emitting = true;

  std::string validate() const override;

  // The preset named, or null before the loader has checked the name.
  const ParticlePreset* presetData() const;

  // System hooks: the emitter's velocity from its last two positions, and
  // the share of a particle owed from earlier frames.
  Vec3 lastPosition{0.f};
  Vec3 velocity{0.f};
  bool placed = false;
  float owed = 0.f;

 protected:
  void onEnabled() override;
  void onDisabled() override;
};

}  // namespace bl
