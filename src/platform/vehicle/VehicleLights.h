#pragma once
// A car's brake and reverse lights: every renderer under its child
// "BrakeLights" glows while the car brakes, every one under
// "ReverseLights" while reverse is selected; dark, they show their own
// material as authored (a model's lens as the model has it). A lit lamp
// gives off its glow (emissive) and shows it, unlit, as its colour too.
// Sits on the car, beside its VehicleController.
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace bl {

class Object;
class Renderer;
class VehicleController;

class VehicleLights : public Behaviour {
 public:
  Vec4 brakeColor{1.f, 0.08f, 0.05f, 1.f};  // lit brake lights (sRGB)
  Vec4 reverseColor{1.f, 1.f, 0.94f, 1.f};  // lit reverse lights

  void start() override;
  void update() override;

  bool brakeLit() const { return brakeLit_; }
  bool reverseLit() const { return reverseLit_; }

 private:
  struct Lamp {
    Ref<Renderer> renderer;
    Vec4 color{1.f};
    Vec3 emissive{0.f};
    bool unlit = false;
  };
  static void collect(Object& root, std::vector<Lamp>& out);
  static void light(std::vector<Lamp>& lamps, bool on, const Vec4& color);

  std::vector<Lamp> brake_;
  std::vector<Lamp> reverse_;
  Ref<VehicleController> car_;
  bool brakeLit_ = false;
  bool reverseLit_ = false;
  bool found_ = false;
};

}  // namespace bl
