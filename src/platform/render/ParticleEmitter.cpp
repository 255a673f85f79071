// An effect's source: which preset, how many a second, and whether on.
#include "platform/render/ParticleEmitter.h"

#include "platform/Engine.h"
#include "platform/Reflect.h"
#include "platform/render/ParticlePresets.h"
#include "platform/render/ParticleSystem.h"

namespace bl {

// Checks an emitter's settings and lists it with the ParticleSystem while it is enabled; the
// system then reads its preset and rate and keeps its working values in it.
std::string ParticleEmitter::validate() const {
  if (!particlePreset(preset)) return "preset \"" + preset + "\" is none of " + particlePresetNames();
  // Negating the whole range also refuses NaN, which fails both comparisons.
  if (!(rate >= 0.f && rate <= 1000.f)) return "rate must lie between 0 and 1000 particles a second";
  return {};
}

const ParticlePreset* ParticleEmitter::presetData() const { return particlePreset(preset); }

void ParticleEmitter::onEnabled() {
  // Forgets the last position, so the first frame after enabling gets zero velocity, not a jump
  // from the old place.
  placed = false;
  owed = 0.f;
  engine().system<ParticleSystem>().added(*this);
}

void ParticleEmitter::onDisabled() { engine().system<ParticleSystem>().removed(*this); }

BL_REGISTER_CLASS(ParticleEmitter, [](auto& c) {
  c.field("preset", &ParticleEmitter::preset);
  c.field("rate", &ParticleEmitter::rate);
  c.field("emitting", &ParticleEmitter::emitting);
});

}  // namespace bl
