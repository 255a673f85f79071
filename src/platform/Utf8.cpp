/*
 * Checks UTF-8 one character at a time: the length decoder is the one judge of what is well
 * formed, and the whole-text check and the log printer both step through text by its answer. A
 * length of 0 ends the check, while the printer escapes one byte and tries again at the next.
 * Nothing is kept between calls.
 */
#include "platform/Utf8.h"

#include <cstdint>
#include <cstdio>

namespace bl {

// `at` must be below text.size(), since the first byte is read unchecked. For E2 82 AC the lead
// gives extra = 2 and cp = 2; the next two bytes make it 0x82, then 0x20AC: length 3.
size_t Utf8::characterLength(std::string_view text, size_t at) {
  const unsigned char c = static_cast<unsigned char>(text[at]);
  if (c < 0x80) return 1;
  size_t extra = 0;
  uint32_t cp = 0;
  if (c >= 0xc2 && c <= 0xdf) extra = 1, cp = c & 0x1f;
  else if (c >= 0xe0 && c <= 0xef) extra = 2, cp = c & 0x0f;
  else if (c >= 0xf0 && c <= 0xf4) extra = 3, cp = c & 0x07;
  else return 0;
  if (at + extra >= text.size()) return 0;
  for (size_t k = 1; k <= extra; ++k) {
    const unsigned char cc = static_cast<unsigned char>(text[at + k]);
    if ((cc & 0xc0) != 0x80) return 0;
    cp = (cp << 6) | (cc & 0x3f);
  }
  // Overlong forms, surrogates and code points past U+10FFFF.
  if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10ffff)) || (cp >= 0xd800 && cp <= 0xdfff))
    return 0;
  return extra + 1;
}

bool Utf8::isWellFormed(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const size_t n = characterLength(text, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

bool Utf8::hasControlCharacters(std::string_view text) {
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7f) return true;
  return false;
}

std::string Utf8::printable(std::string_view text, size_t limit, bool keepLineBreaks) {
  std::string out;
  auto hex = [&out](unsigned char c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\x%02x", c);
    out += buf;
  };
  // `limit` decides where the last character may start, so one that straddles it is still copied
  // whole.
  const size_t end = text.size() < limit ? text.size() : limit;
  for (size_t i = 0; i < end;) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const size_t n = characterLength(text, i);
    if (n == 0 || (c < 0x20 && !(keepLineBreaks && c == '\n')) || c == 0x7f) {
      hex(c);
      ++i;
    } else {
      out.append(text.substr(i, n));
      i += n;
    }
  }
  if (end < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

}  // namespace bl
