#pragma once
// A sound clip's samples in memory: 16-bit PCM WAV files (the effects) and
// Ogg Vorbis files (the music), decoded whole, as OpenAL wants them.
#include <cstdint>
#include <string>
#include <vector>

namespace bl::host::web {

struct SoundFile {
  int channels = 0;              // 1 or 2
  int rate = 0;                  // frames per second
  std::vector<int16_t> samples;  // interleaved

  // Reads and decodes `path` by its contents (RIFF/WAVE or OggS); false with
  // the reason when it is unreadable, truncated or of another kind.
  bool load(const std::string& path, std::string& error);
  // The same from bytes in memory.
  bool decode(const std::vector<uint8_t>& bytes, std::string& error);

  // Clips are short; anything bigger is not a game sound (bytes on disk).
  static constexpr size_t kMaxFileBytes = 16u << 20;
};

}  // namespace bl::host::web
