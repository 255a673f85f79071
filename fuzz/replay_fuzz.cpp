// The replay reader never crashes, reads out of bounds or asks for unbounded
// memory, whatever the bytes of a replay file; and whatever it accepts it
// writes back as a file that reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/replay/ReplayFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  bl::Replay replay;
  std::string error;
  if (!bl::ReplayFile::parse(text, replay, error)) {
    if (error.empty()) std::abort();  // every refusal says why
    return 0;
  }
  std::string written = bl::ReplayFile::toText(replay);
  bl::Replay again;
  if (!bl::ReplayFile::parse(written, again, error) || bl::ReplayFile::toText(again) != written) std::abort();
  return 0;
}
