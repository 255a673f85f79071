#pragma once
// The text of the settings file: one JSON object of keys and 32-bit
// integers, written compact with the keys in order.
//
// The reader never recurses. It refuses a whole file only when the file is
// not JSON, is not an object at the top, or nests deeper than kMaxDepth (no
// settings file does). Anything else a member can be wrong in (a value that
// is not a 32-bit integer, a number too large for any type, a key given
// twice, a key the store could not hold) leaves that key out, with its
// reason, and keeps the rest.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace bl {

class SettingsJson {
 public:
  using Values = std::map<std::string, int32_t, std::less<>>;

  static constexpr int kMaxDepth = 16;
  // The game's keys are short names ("IsCar12Purchased"); a key this long
  // is not one of them.
  static constexpr size_t kMaxKeyBytes = 256;

  struct Skipped {
    std::string key;  // as shown in a message: escaped and cut short
    std::string why;  // "holds true, not a 32-bit integer", "is given 2 times", ...
  };
  struct Parsed {
    std::string refusal;  // why the whole file is refused ("is not valid JSON"); "" when it is not
    Values values;
    std::vector<Skipped> skipped;
  };

  static Parsed parse(std::string_view text);
  static std::string write(const Values& values);

  // Well-formed UTF-8 without control characters, at most kMaxKeyBytes.
  static bool isStorableKey(std::string_view key);
};

}  // namespace bl
