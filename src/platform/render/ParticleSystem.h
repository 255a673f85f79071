#pragma once
// The particles of the scene's effects: spawned by the enabled emitters,
// moved and aged once a frame on the game clock (a paused game holds them
// still), gone when their life is over. At most the scene Environment's
// particleBudget live at once; an emitter over budget waits. The pool is
// made once per scene, so a frame allocates nothing. The host draws them.
#include <cstdint>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/Math.h"

namespace bl {

class ParticleEmitter;
struct ParticlePreset;

class ParticleSystem : public EngineSystem {
 public:
  // Used when the scene has no Environment.
  static constexpr int kDefaultBudget = 800;

  struct Particle {
    Vec3 position{0.f};
    Vec3 velocity{0.f};
    float age = 0.f, life = 1.f;  // seconds
    float rotation = 0.f, spin = 0.f;
    Vec4 tint{1.f};  // multiplies the preset's colour (confetti's pick)
    const ParticlePreset* preset = nullptr;

    float progress() const { return age / life; }
    float size() const;
    Vec4 color() const;  // sRGB, alpha included
  };

  const std::vector<Particle>& particles() const { return particles_; }
  int budget() const;

  void afterLateUpdate() override;
  void sceneLoaded(Scene& scene) override;

  void added(ParticleEmitter& e);
  void removed(ParticleEmitter& e);

 private:
  void emit(ParticleEmitter& e, float dt, size_t budget);
  float random();  // 0..1, the system's own sequence (the game's is untouched)

  std::vector<ParticleEmitter*> emitters_;
  std::vector<Particle> particles_;
  uint32_t seed_ = 0x9e3779b9u;
};

}  // namespace bl
