#pragma once
// Reads JSON text into a bl::Value tree for the loader, refusing what a scene
// file must never hold: nesting deeper than kMaxDepth, duplicate keys in one
// object, numbers outside the double range. Never throws.
#include <optional>
#include <string>
#include <string_view>

#include "platform/Value.h"

namespace bl {

class JsonReader {
 public:
  static constexpr int kMaxDepth = 64;

  // The value, or nullopt with `error` naming line and column
  // ("line 3, column 7: syntax error while parsing object key ...").
  static std::optional<Value> parse(std::string_view text, std::string& error);
};

}  // namespace bl
