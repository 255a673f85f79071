// Spawns, moves and ages the effects' particles on the game clock.
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/render/Environment.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/ParticlePresets.h"
#include "platform/render/RenderModel.h"

namespace bl {

BL_REGISTER_SYSTEM(ParticleSystem, SystemOrder::Particles);

float ParticleSystem::Particle::size() const { return glm::mix(preset->sizeStart, preset->sizeEnd, progress()); }

Vec4 ParticleSystem::Particle::color() const {
  Vec4 c = glm::mix(preset->colorStart, preset->colorEnd, progress()) * tint;
  // A short fade in, so a puff does not pop into sight at full strength.
  c.a *= std::min(progress() * 8.f, 1.f);
  return c;
}

int ParticleSystem::budget() const {
  const Environment* env = engine().system<RenderModel>().environment();
  return env ? env->particleBudget : kDefaultBudget;
}

void ParticleSystem::sceneLoaded(Scene&) {
  particles_.clear();
  seed_ = 0x9e3779b9u;
}

void ParticleSystem::added(ParticleEmitter& e) { emitters_.push_back(&e); }

void ParticleSystem::removed(ParticleEmitter& e) {
  emitters_.erase(std::remove(emitters_.begin(), emitters_.end(), &e), emitters_.end());
}

float ParticleSystem::random() {
  seed_ ^= seed_ << 13;
  seed_ ^= seed_ >> 17;
  seed_ ^= seed_ << 5;
  return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::afterLateUpdate() {
  const float dt = engine().time().deltaTime();
  if (!(dt > 0.f)) return;  // a frozen game holds its smoke still
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.life) {
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity.y += p.preset->lift * dt;
    p.velocity *= std::max(0.f, 1.f - p.preset->drag * dt);
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
    ++i;
  }
  if (emitters_.empty()) return;
  const size_t budget = static_cast<size_t>(std::max(this->budget(), 0));
  for (ParticleEmitter* e : emitters_) emit(*e, dt, budget);
}

void ParticleSystem::emit(ParticleEmitter& e, float dt, size_t budget) {
  const Mat4 world = e.object().localToWorld();
  const Vec3 position(world[3]);
  e.velocity = e.placed ? (position - e.lastPosition) / dt : Vec3(0.f);
  e.lastPosition = position;
  e.placed = true;
  const ParticlePreset* preset = e.presetData();
  if (!e.emitting || !preset || !(e.rate > 0.f)) {
    e.owed = 0.f;
    return;
  }
  float rate = e.rate;
  if (preset->slideSpeed > 0.f) {
    // Dust rises only from a tyre sliding sideways, more the faster.
    float sideways = std::abs(glm::dot(e.velocity, glm::normalize(Vec3(world[0]))));
    rate *= std::clamp((sideways - preset->slideSpeed) / (2.f * preset->slideSpeed), 0.f, 1.f);
  }
  e.owed += rate * dt;
  if (particles_.capacity() < budget) particles_.reserve(budget);
  const Vec3 up = glm::normalize(Vec3(world[1]));
  for (; e.owed >= 1.f; e.owed -= 1.f) {
    if (particles_.size() >= budget) {
      e.owed = 0.f;  // over budget: this frame's share is dropped, not saved up
      break;
    }
    Particle p;
    p.preset = preset;
    // Spread over the frame: born along the emitter's path and aged to match,
    // so a fast car leaves a trail, not clumps.
    float within = random();
    Vec3 local(random() - 0.5f, random() - 0.5f, random() - 0.5f);
    Vec3 scatter(random() * 2.f - 1.f, random() * 2.f - 1.f, random() * 2.f - 1.f);
    p.velocity = up * preset->speed + scatter * preset->spread + e.velocity * preset->inherit;
    p.position = Vec3(world * Vec4(local, 1.f)) - e.velocity * (dt * within) + p.velocity * (dt * within);
    p.life = glm::mix(preset->lifeMin, preset->lifeMax, random());
    p.age = dt * within;
    p.rotation = random() * 2.f * std::numbers::pi_v<float>;
    p.spin = (random() * 2.f - 1.f) * preset->spin;
    if (preset->palette) p.tint = confettiColor(static_cast<unsigned>(random() * 64.f));
    particles_.push_back(p);
  }
}

}  // namespace bl
