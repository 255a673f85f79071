/*
 * Turns a banner position into its enumerator's spelling; a value outside the enumeration,
 * possible through a cast, gives "Unknown", never null.
 */
#include "platform/AdsService.h"

namespace bl {

const char* adPositionName(AdPosition p) {
  switch (p) {
    case AdPosition::Top: return "Top";
    case AdPosition::TopLeft: return "TopLeft";
    case AdPosition::TopRight: return "TopRight";
    case AdPosition::BottomRight: return "BottomRight";
    case AdPosition::BottomLeft: return "BottomLeft";
    case AdPosition::Bottom: return "Bottom";
  }
  return "Unknown";
}

}  // namespace bl
