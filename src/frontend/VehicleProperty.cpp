// A showroom tractor's price in points, read by the tractor menu.
#include "frontend/VehicleProperty.h"

namespace bl {

BL_REGISTER_CLASS(VehicleProperty, [](auto& c) { c.field("Price", &VehicleProperty::Price); });

}  // namespace bl
