#pragma once
// Text as the game's files and logs hold it: UTF-8, checked byte by byte,
// and made safe to print when it comes from outside (a settings file, a
// control script, a scene file).
#include <cstddef>
#include <string>
#include <string_view>

namespace bl {

class Utf8 {
 public:
  // Bytes of the well-formed character starting at `text[at]` (1 to 4);
  // 0 when the bytes there are not one (a stray continuation byte, a cut or
  // overlong sequence, a surrogate, a code point past U+10FFFF).
  static size_t characterLength(std::string_view text, size_t at);
  static bool isWellFormed(std::string_view text);
  static bool hasControlCharacters(std::string_view text);

  // `text` for one line of a log: control characters (line breaks too,
  // unless `keepLineBreaks`) and bytes that are not well-formed UTF-8 as
  // \xNN; cut after `limit` bytes with "... (N bytes)".
  static std::string printable(std::string_view text, size_t limit = std::string_view::npos,
                               bool keepLineBreaks = false);
};

}  // namespace bl
