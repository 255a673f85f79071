#pragma once
// The price, in tractor-menu points, of one showroom tractor.
#include <cstdint>

#include "platform/Behaviour.h"

namespace bl {

class VehicleProperty : public Behaviour {
 public:
  int32_t Price = 0;
};

}  // namespace bl
