// Showroom of mode 1: browse, buy with coins, select into "GamePlay".
#include "frontend/VehicleSelection.h"

namespace bl {

namespace {
constexpr VehicleShowroomMode kMode1{&GameModes::get(GameModes::Mode1), false};
}  // namespace

Ref<VehicleSelection> VehicleSelection::instance;

VehicleSelection::VehicleSelection() : VehicleShowroom(kMode1) {}

BL_REGISTER_CLASS(VehicleSelection, [](auto& c) { VehicleShowroom::describe(c, kMode1); });

}  // namespace bl
