// The effects' tuning: life, launch, lift, growth and colour of each kind.
#include "platform/render/ParticlePresets.h"

namespace bl {

namespace {

//                life         speed spread inherit lift  drag  size        spin
constexpr ParticlePreset kPresets[] = {
    // Damage smoke: dark, slow, rising and spreading into a plume.
    {"smoke",
     1.8f,
     2.8f,
     1.2f,
     0.5f,
     0.2f,
     0.9f,
     0.6f,
     0.45f,
     1.9f,
     1.2f,
     {0.16f, 0.16f, 0.17f, 0.75f},
     {0.35f, 0.35f, 0.36f, 0.f},
     false,
     false,
     false,
     0.f},
    // Fire under the smoke: short, bright, shrinking flames.
    {"fire",
     0.35f,
     0.65f,
     1.6f,
     0.4f,
     0.2f,
     1.5f,
     1.5f,
     0.55f,
     0.15f,
     3.f,
     {1.f, 0.78f, 0.25f, 0.9f},
     {0.9f, 0.2f, 0.05f, 0.f},
     true,
     false,
     false,
     0.f},
    // Dust kicked up by sliding tyres: pale, low, quickly settling.
    {"dust",
     0.7f,
     1.2f,
     0.6f,
     0.8f,
     0.15f,
     0.f,
     2.5f,
     0.35f,
     1.4f,
     1.f,
     {0.72f, 0.66f, 0.56f, 0.5f},
     {0.78f, 0.74f, 0.66f, 0.f},
     false,
     false,
     false,
     2.5f},
    // Exhaust: small faint puffs out of the pipe.
    {"exhaust",
     0.5f,
     0.9f,
     1.0f,
     0.15f,
     0.3f,
     0.4f,
     2.f,
     0.12f,
     0.5f,
     1.f,
     {0.55f, 0.56f, 0.58f, 0.28f},
     {0.7f, 0.7f, 0.72f, 0.f},
     false,
     false,
     false,
     0.f},
    // Confetti: bright flakes thrown up, fluttering down.
    {"confetti",
     3.f,
     4.5f,
     4.5f,
     2.2f,
     0.f,
     -3.5f,
     1.2f,
     0.16f,
     0.16f,
     9.f,
     {1.f, 1.f, 1.f, 1.f},
     {1.f, 1.f, 1.f, 0.f},
     false,
     true,
     true,
     0.f},
};

constexpr Vec4 kConfetti[] = {{1.f, 0.22f, 0.33f, 1.f},  {0.2f, 0.75f, 1.f, 1.f},  {1.f, 0.86f, 0.15f, 1.f},
                              {0.35f, 0.9f, 0.35f, 1.f}, {0.85f, 0.35f, 1.f, 1.f}, {1.f, 0.55f, 0.1f, 1.f}};

}  // namespace

const ParticlePreset* particlePreset(std::string_view name) {
  for (const ParticlePreset& p : kPresets)
    if (name == p.name) return &p;
  return nullptr;
}

const char* particlePresetNames() { return "smoke, fire, dust, exhaust, confetti"; }

const Vec4& confettiColor(unsigned index) { return kConfetti[index % (sizeof(kConfetti) / sizeof(kConfetti[0]))]; }

}  // namespace bl
