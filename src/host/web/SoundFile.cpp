/*
 * Turns a sound file into interleaved 16-bit samples with a channel count and a rate. load() reads
 * the whole file into memory and passes it to decode(), which picks the WAV or Ogg decoder by the
 * leading bytes, not by the file name. Failures return false with a reason in `error`, and a
 * failed decode() leaves the object in its default state.
 */
#include "host/web/SoundFile.h"

#include <cstdlib>
#include <cstring>
#include <fstream>

// The decoder's own warnings are not ours to fix.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb_vorbis.h>
#pragma GCC diagnostic pop

namespace bl::host::web {
namespace {

// The top byte is widened to unsigned before its shift, as 0x80 or more would not fit a signed
// int. Bytes 44 AC 00 00 (hex) read as 44100.
uint32_t le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Walks the chunks, skipping unknown ones, and returns at the first "data" chunk; later chunks are
// not read.
bool decodeWav(const std::vector<uint8_t>& b, SoundFile& out, std::string& error) {
  // Chunks after the 12-byte header; "fmt " must come before "data".
  size_t at = 12;
  bool haveFormat = false;
  int bits = 0;
  while (at + 8 <= b.size()) {
    const uint8_t* chunk = b.data() + at;
    const size_t size = le32(chunk + 4);
    const size_t body = at + 8;
    // The loop condition guarantees body <= b.size(), so the subtraction cannot wrap, whereas body
    // + size could where size_t has 32 bits.
    if (size > b.size() - body) {
      error = "a chunk runs past the end of the file";
      return false;
    }
    // The fields read below end at byte 16 of the body, hence the minimum size.
    if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
      const uint16_t format = le16(b.data() + body);
      out.channels = le16(b.data() + body + 2);
      out.rate = static_cast<int>(le32(b.data() + body + 4));
      bits = le16(b.data() + body + 14);
      if (format != 1 || (bits != 16 && bits != 8) || out.channels < 1 || out.channels > 2 || out.rate <= 0) {
        error = "only 8- or 16-bit PCM, mono or stereo, is played";
        return false;
      }
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) {
        error = "sample data before the format";
        return false;
      }
      const uint8_t* p = b.data() + body;
      if (bits == 16) {
        // An odd last byte is dropped.
        out.samples.resize(size / 2);
        for (size_t i = 0; i < out.samples.size(); ++i) out.samples[i] = static_cast<int16_t>(le16(p + 2 * i));
      } else {
        out.samples.resize(size);
        // 8-bit WAV samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255
        // becomes 32512.
        for (size_t i = 0; i < size; ++i) out.samples[i] = static_cast<int16_t>((p[i] - 128) << 8);
      }
      // Keeps whole frames only: 5 stereo samples become 4.
      out.samples.resize(out.samples.size() - out.samples.size() % static_cast<size_t>(out.channels));
      return true;
    }
    // A chunk of 5 bytes is followed by one pad byte that its size does not count.
    at = body + size + (size & 1);  // chunks are padded to even sizes
  }
  error = haveFormat ? "no sample data" : "no format chunk";
  return false;
}

// The decoder allocates `data` with malloc, so both exits release it with free, which accepts
// null.
bool decodeOgg(const std::vector<uint8_t>& b, SoundFile& out, std::string& error) {
  int channels = 0, rate = 0;
  short* data = nullptr;
  const int frames = stb_vorbis_decode_memory(b.data(), static_cast<int>(b.size()), &channels, &rate, &data);
  if (frames < 0 || !data || channels < 1 || channels > 2) {
    std::free(data);
    error = "not a readable Ogg Vorbis stream (mono or stereo)";
    return false;
  }
  out.channels = channels;
  out.rate = rate;
  // `frames` counts samples per channel: 1000 stereo frames are 2000 values.
  out.samples.assign(data, data + static_cast<size_t>(frames) * channels);
  std::free(data);
  return true;
}

}  // namespace

bool SoundFile::decode(const std::vector<uint8_t>& bytes, std::string& error) {
  *this = SoundFile{};
  bool ok = false;
  if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 && std::memcmp(bytes.data() + 8, "WAVE", 4) == 0)
    ok = decodeWav(bytes, *this, error);
  else if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) ok = decodeOgg(bytes, *this, error);
  else error = "neither a WAV nor an Ogg Vorbis file";
  // A well-formed file with an empty data chunk gets this far and is still refused.
  if (ok && samples.empty()) {
    error = "no samples";
    ok = false;
  }
  // Clears any format or samples a decoder stored before it failed.
  if (!ok) *this = SoundFile{};
  return ok;
}

bool SoundFile::load(const std::string& path, std::string& error) {
  // Opening at the end makes tellg() give the file's length.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  const auto size = static_cast<std::streamoff>(in.tellg());
  // tellg() gives -1 on failure, which must be caught before the cast to size_t. The limit is
  // checked before memory is allocated.
  if (size < 0 || static_cast<size_t>(size) > kMaxFileBytes) {
    error = path + " is too big for a sound clip";
    return false;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
    error = "cannot read " + path;
    return false;
  }
  if (!decode(bytes, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

}  // namespace bl::host::web
