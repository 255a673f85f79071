// Showroom of mode 2: browse, buy with coins, select into "GamePlay2".
#include "frontend/vechicalSelection2.h"

namespace bl {

namespace {
constexpr VehicleShowroomMode kMode2{&GameModes::get(GameModes::Mode2), true};
}  // namespace

Ref<vechicalSelection2> vechicalSelection2::instance;

vechicalSelection2::vechicalSelection2() : VehicleShowroom(kMode2) {}

BL_REGISTER_CLASS(vechicalSelection2, [](auto& c) { VehicleShowroom::describe(c, kMode2); });

}  // namespace bl
