#pragma once
// Every knock against anything but the ground costs the car health; the
// caution sign flashes for a second, smoke shows below 50 and fire below 20,
// and the level is lost once the health is gone. One implementation for
// both game modes: HitCaution (mode 1) and hitcausoin2 (mode 2) differ only
// in their field names; both report the failure to the level outcome of
// their scene, and a revive of the level play manager fills them up again.
#include <string>
#include <vector>

#include "gameplay/CarHealth.h"
#include "platform/Behaviour.h"
#include "platform/Ref.h"

namespace bl {

// Per-mode data of the vehicle damage: the scene field names.
struct VehicleDamageMode {
  const char* cautionImg;
  const char* healthImg;
  const char* playerHealth;
  const char* dmgRate;
  const char* smokeFire;
};

class VehicleDamage : public Behaviour, public CarHealth {
 public:
  static constexpr float kFullHealth = 100.f;
  static constexpr float kSmokeBelow = 50.f;
  static constexpr float kFireBelow = 20.f;
  static constexpr float kCautionSeconds = 1.f;  // scaled time

  // Scene fields, under their mode-1 names (mode 2 registers them suffixed).
  Ref<Object> CautionImg;              // caution sign, shown 1 s after each hit
  Ref<Object> HealthImg;               // health bar: an object carrying an Image
  float PlayerHealth = kFullHealth;    // may fall below 0; nothing clamps it
  float DmgRate = 0.f;                 // health lost per damaging hit
  std::vector<Ref<Object>> SmokeFire;  // [0] smoke below 50, [1] fire below 20

  // Refuses a car without both effects, or a health bar without an Image.
  std::string validate() const override;
  void start() override;
  void onCollisionEnter(const Collision& collision) override;

  // The revive: full health, a full bar. The caution sign and the smoke and
  // fire stay as they are.
  void restoreHealth() override;

  // Registers the fields of a mode's class under that mode's names.
  template <class C>
  static void describe(ClassBuilder<C>& c, const VehicleDamageMode& mode);

 protected:
  explicit VehicleDamage(const VehicleDamageMode& mode) : mode_(mode) {}

 private:
  // One run per damaging hit; overlapping runs share the health.
  Routine Caution();
  void showHealth();

  const VehicleDamageMode& mode_;
};

template <class C>
void VehicleDamage::describe(ClassBuilder<C>& c, const VehicleDamageMode& mode) {
  c.field(mode.cautionImg, static_cast<Ref<Object> C::*>(&VehicleDamage::CautionImg)).required();
  c.field(mode.healthImg, static_cast<Ref<Object> C::*>(&VehicleDamage::HealthImg)).required();
  c.field(mode.playerHealth, static_cast<float C::*>(&VehicleDamage::PlayerHealth));
  c.field(mode.dmgRate, static_cast<float C::*>(&VehicleDamage::DmgRate));
  c.field(mode.smokeFire, static_cast<std::vector<Ref<Object>> C::*>(&VehicleDamage::SmokeFire));
}

}  // namespace bl
