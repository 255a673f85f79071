// Showroom of mode 3: browse, buy with coins, select into "GamePlay_Torvane".
#include "frontend/vechicalSelection3.h"

namespace bl {

namespace {
constexpr VehicleShowroomMode kMode3{&GameModes::get(GameModes::Mode3), true};
}  // namespace

Ref<vechicalSelection3> vechicalSelection3::instance;

vechicalSelection3::vechicalSelection3() : VehicleShowroom(kMode3) {}

BL_REGISTER_CLASS(vechicalSelection3, [](auto& c) { VehicleShowroom::describe(c, kMode3); });

}  // namespace bl
