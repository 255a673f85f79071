/*
 * Switches a car's brake and reverse lamps by repainting their materials. start() gathers the
 * lamps once with their authored look, and update() polls the car's controller and repaints a
 * group only when its state flips. The saved look is what a lamp returns to when it goes dark.
 */
#include "platform/vehicle/VehicleLights.h"

#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/Reflect.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/vehicle/VehicleController.h"

namespace bl {

void VehicleLights::collect(Object& root, std::vector<Lamp>& out) {
  for (auto& c : root.components())
    if (auto* r = dynamic_cast<Renderer*>(c.get())) {
      // The lamp's own copy of its lens, so lighting it lights no other car.
      const Material* m = r->material();
      // The look must be saved before light() first runs, or the lit colour would be kept as the
      // authored one.
      out.push_back(Lamp{Ref<Renderer>(r), m->color, m->emissive, m->unlit});
    }
  for (auto& child : root.children()) collect(*child, out);
}

void VehicleLights::light(std::vector<Lamp>& lamps, bool on, const Vec4& color) {
  for (Lamp& lamp : lamps) {
    Renderer* r = lamp.renderer.get();
    // A renderer may be gone since it was collected.
    if (!r) continue;
    // Lit, the lamp ignores the sun and shadows, as a light would.
    Material* m = r->material();
    m->color = on ? color : lamp.color;
    m->emissive = on ? Vec3(color) : lamp.emissive;
    // A lens authored as unlit stays so when dark.
    m->unlit = on || lamp.unlit;
  }
}

void VehicleLights::start() {
  // A second pass would list each lamp twice.
  if (found_) return;
  if (Object* o = object().findChild("BrakeLights")) collect(*o, brake_);
  if (Object* o = object().findChild("ReverseLights")) collect(*o, reverse_);
  found_ = true;
}

void VehicleLights::update() {
  // Without a controller both states read false, so lit lamps go dark.
  const auto* car = object().getComponent(car_);
  const bool braking = car && car->braking();
  const bool reversing = car && car->reversing();
  if (braking != brakeLit_) light(brake_, braking, brakeColor);
  if (reversing != reverseLit_) light(reverse_, reversing, reverseColor);
  brakeLit_ = braking;
  reverseLit_ = reversing;
}

BL_REGISTER_CLASS(VehicleLights, [](auto& c) {
  c.field("brakeColor", &VehicleLights::brakeColor);
  c.field("reverseColor", &VehicleLights::reverseColor);
});

}  // namespace bl
