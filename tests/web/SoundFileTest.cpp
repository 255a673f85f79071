// The web build's clip decoder, built natively: the WAV effects and the Ogg
// music of content/audio decode, and broken or foreign files are refused
// with a reason rather than read past their end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/web/SoundFile.h"
#include "kit/TempFolder.h"

namespace fs = std::filesystem;
using bl::host::web::SoundFile;

namespace {

// Writes the low byte first, whatever the host's byte order, because RIFF sizes and rates are
// little-endian: 22050 (0x5622) becomes 22 56 00 00.
void put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
// Copies exactly four bytes and no terminator, so the tag must have at least four characters; that
// is why "fmt " carries its trailing space.
void putTag(std::vector<uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

// The defaults describe a plain 16-bit mono PCM clip, so a test states only what it changes. The
// sample data is raw bytes, which lets a case hold 8-bit, 24-bit or torn frames.
struct WavSpec {
  uint16_t format = 1;
  uint16_t channels = 1;
  uint32_t rate = 22050;
  uint16_t bits = 16;
  std::vector<uint8_t> data;
  bool formatFirst = true;
  std::vector<uint8_t> extraChunk;  // a chunk placed before "fmt "
};

// Builds the chunks separately and joins them last, since each size field must be known before the
// bytes it counts are appended. Nothing in the spec is checked, so impossible headers can be made
// on purpose.
std::vector<uint8_t> wav(const WavSpec& s) {
  std::vector<uint8_t> fmt, data, body;
  putTag(fmt, "fmt ");
  // The format body is 16 bytes: 2 + 2 + 4 + 4 + 2 + 2 for the six fields that follow.
  put32(fmt, 16);
  put16(fmt, s.format);
  put16(fmt, s.channels);
  put32(fmt, s.rate);
  // Bytes per second, then bytes per frame: the default spec gives 22050 * 1 * 16 / 8 = 44100 and
  // 2.
  put32(fmt, s.rate * s.channels * s.bits / 8);
  put16(fmt, static_cast<uint16_t>(s.channels * s.bits / 8));
  put16(fmt, s.bits);
  putTag(data, "data");
  put32(data, static_cast<uint32_t>(s.data.size()));
  data.insert(data.end(), s.data.begin(), s.data.end());
  body.insert(body.end(), s.extraChunk.begin(), s.extraChunk.end());
  const auto& first = s.formatFirst ? fmt : data;
  const auto& second = s.formatFirst ? data : fmt;
  body.insert(body.end(), first.begin(), first.end());
  body.insert(body.end(), second.begin(), second.end());
  std::vector<uint8_t> out;
  putTag(out, "RIFF");
  // The RIFF size leaves out its own tag and size field but counts the "WAVE" tag, hence the 4.
  // Four 16-bit samples make a body of 24 + 16 = 40 bytes and a size of 44.
  put32(out, static_cast<uint32_t>(body.size() + 4));
  putTag(out, "WAVE");
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

// A WAV file of the default spec as `edit` changes it.
template <class Edit>
std::vector<uint8_t> wavWith(Edit edit) {
  WavSpec spec;
  // The edit has to take the spec by reference; changes to a copy would be lost.
  edit(spec);
  return wav(spec);
}

std::vector<uint8_t> pcm16(std::initializer_list<int16_t> samples) {
  std::vector<uint8_t> b;
  // The cast keeps the bit pattern, so -32768 is stored as 00 80.
  for (int16_t v : samples) put16(b, static_cast<uint16_t>(v));
  return b;
}

std::vector<uint8_t> readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives an empty vector, not an error.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const fs::path kAudio = fs::path(BAYLINE_SOURCE_DIR) / "content" / "audio";

}  // namespace

TEST(SoundFile, SixteenBitMonoAndStereoKeepTheirSamples) {
  SoundFile sound;
  std::string error;
  ASSERT_TRUE(sound.decode(wavWith([](WavSpec& s) { s.data = pcm16({0, 1000, -32768, 32767}); }), error)) << error;
  EXPECT_EQ(sound.channels, 1);
  EXPECT_EQ(sound.rate, 22050);
  EXPECT_EQ(sound.samples, (std::vector<int16_t>{0, 1000, -32768, 32767}));

  // A stereo clip with half a frame at the end: the torn frame is dropped.
  ASSERT_TRUE(sound.decode(wavWith([](WavSpec& s) {
                             s.channels = 2;
                             s.rate = 44100;
                             // Five samples are 10 bytes and a stereo frame is 4, so two frames
                             // fit and the fifth sample goes. The reused object must also hold
                             // none of the first clip's samples.
                             s.data = pcm16({1, 2, 3, 4, 5});
                           }),
                           error))
      << error;
  EXPECT_EQ(sound.channels, 2);
  EXPECT_EQ(sound.rate, 44100);
  EXPECT_EQ(sound.samples, (std::vector<int16_t>{1, 2, 3, 4}));
}

TEST(SoundFile, EightBitSamplesAreWidenedAroundTheirMidpoint) {
  SoundFile sound;
  std::string error;
  ASSERT_TRUE(sound.decode(wavWith([](WavSpec& s) {
                             s.bits = 8;
                             s.data = {0, 128, 255};
                           }),
                           error))
      << error;
  // Each byte becomes (value - 128) * 256: 0 gives -32768, 128 gives 0, and 255 gives 127 * 256 =
  // 32512, just short of full scale.
  EXPECT_EQ(sound.samples, (std::vector<int16_t>{-32768, 0, 32512}));
}

TEST(SoundFile, UnknownChunksAreSkippedWithTheirPadByte) {
  std::vector<uint8_t> list;
  putTag(list, "LIST");
  // The size leaves out the pad byte. A decoder stepping by 3 alone would look for the next tag
  // one byte early and miss "fmt ".
  put32(list, 3);  // odd: one pad byte follows
  list.insert(list.end(), {'a', 'b', 'c', 0});
  SoundFile sound;
  std::string error;
  ASSERT_TRUE(sound.decode(wavWith([&](WavSpec& s) {
                             s.data = pcm16({7, 8});
                             s.extraChunk = list;
                           }),
                           error))
      << error;
  EXPECT_EQ(sound.samples, (std::vector<int16_t>{7, 8}));
}

TEST(SoundFile, BrokenAndForeignFilesAreRefusedWithAReason) {
  std::vector<uint8_t> truncated = wavWith([](WavSpec& s) { s.data = pcm16({1, 2, 3, 4}); });
  // The header still promises 8 bytes of samples, but only 5 remain.
  truncated.resize(truncated.size() - 3);  // the data chunk claims more than is there
  std::vector<uint8_t> oggHead = readFile(kAudio / "menu_music.ogg");
  // The minimum keeps a shorter file from being padded with zeros.
  oggHead.resize(std::min<size_t>(oggHead.size(), 200));
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"not a sound", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}},
      {"truncated data chunk", truncated},
      {"data before the format", wavWith([](WavSpec& s) {
         s.data = pcm16({1});
         s.formatFirst = false;
       })},
      {"float samples", wavWith([](WavSpec& s) {
         s.format = 3;
         s.bits = 32;
         // One whole 32-bit frame, so the sample format is the reason to refuse it, not a lack of
         // data.
         s.data = {0, 0, 0, 0};
       })},
      {"24-bit samples", wavWith([](WavSpec& s) {
         s.bits = 24;
         s.data = {0, 0, 0};
       })},
      {"no channels", wavWith([](WavSpec& s) {
         // This also makes the header's frame size 0, which must not end up as a divisor.
         s.channels = 0;
         s.data = pcm16({1});
       })},
      {"six channels", wavWith([](WavSpec& s) {
         s.channels = 6;
         s.data = pcm16({1, 2, 3, 4, 5, 6});
       })},
      {"no samples", wavWith([](WavSpec& s) { s.data = {}; })},
      {"the first 200 bytes of an Ogg file", oggHead},
  };
  for (const auto& c : cases) {
    SoundFile sound;
    sound.channels = 9;  // a refused decode leaves nothing of an earlier one
    // Fresh for each case, so a non-empty text can only come from this decode.
    std::string error;
    EXPECT_FALSE(sound.decode(c.bytes, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_TRUE(sound.samples.empty()) << c.what;
    EXPECT_EQ(sound.channels, 0) << c.what;
  }
}

TEST(SoundFile, EveryClipOfTheGameDecodes) {
  int clips = 0;
  for (const auto& entry : fs::directory_iterator(kAudio)) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".wav" && ext != ".ogg") continue;
    SoundFile sound;
    std::string error;
    ASSERT_TRUE(sound.load(entry.path().string(), error)) << error;
    EXPECT_GE(sound.channels, 1) << entry.path();
    EXPECT_GT(sound.rate, 0) << entry.path();
    // At 22050 samples a second the limit is 22050 / 20 = 1102, which catches a clip that decodes
    // to almost nothing.
    EXPECT_GT(sound.samples.size(), static_cast<size_t>(sound.rate) / 20) << entry.path() << " is under 50 ms";
    ++clips;
  }
  // Without this, a folder holding no clips would pass with nothing tested.
  EXPECT_GT(clips, 0) << "no clips in " << kAudio;
}

TEST(SoundFile, MissingAndOversizedFilesAreNotRead) {
  bl::test::TempFolder temp("soundfile");
  const fs::path folder = temp.path();
  SoundFile sound;
  std::string error;
  EXPECT_FALSE(sound.load((folder / "missing.wav").string(), error));
  EXPECT_NE(error.find("cannot read"), std::string::npos) << error;

  // Sparse: big on paper, nothing written.
  const fs::path huge = folder / "huge.wav";
  // The temporary stream closes at the end of the statement, so the byte is on file before the
  // resize.
  std::ofstream(huge).put('R');
  // One byte over the limit, the smallest size that must be refused.
  fs::resize_file(huge, SoundFile::kMaxFileBytes + 1);
  // Cleared so that the text checked below cannot be left over from the missing file.
  error.clear();
  EXPECT_FALSE(sound.load(huge.string(), error));
  EXPECT_NE(error.find("too big"), std::string::npos) << error;
}
