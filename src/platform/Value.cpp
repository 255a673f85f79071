/*
 * Names the held type by its variant index, so the cases must follow data_'s order.
 */
#include "platform/Value.h"

namespace bl {

const char* Value::typeName() const {
  switch (data_.index()) {
    case 0: return "null";
    case 1: return "bool";
    case 2: return "number";
    case 3: return "string";
    case 4: return "array";
    default: return "object";
  }
}

}  // namespace bl
