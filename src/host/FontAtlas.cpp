/*
 * Loads a TrueType font, bakes two character ranges into one coverage atlas and turns UTF-8 text
 * into quads, widths or finished pixels. load() must succeed first; until then layout() and
 * measure() give 0 and rasterise() gives plain background. layout() and measure() use the baked
 * glyphs, scaled from kBakeSize to the size asked for, while rasterise() draws the font's outlines
 * at the final size. All three step through text with nextCodePoint().
 */
#include "host/FontAtlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace bl::host {
namespace {

// Baked ranges: printable ASCII and Latin-1 (accented names, the degree and
// coin signs); anything else draws as '?'.
constexpr int kFirstAscii = 32, kAsciiCount = 95;
constexpr int kFirstLatin = 160, kLatinCount = 96;

uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

}  // namespace

// info points into file's bytes, so file must stay unchanged as long as info is used; both live
// here and move together behind one pointer.
struct FontAtlas::Impl {
  std::vector<unsigned char> file;
  stbtt_fontinfo info{};
  stbtt_packedchar ascii[kAsciiCount]{};
  stbtt_packedchar latin[kLatinCount]{};

  // Gives the baked range and the index within it: 'A' (65) is ascii 33, code point 233 is latin
  // 73, and anything outside both ranges gives ascii 31, the '?'.
  const stbtt_packedchar* find(uint32_t cp, int& index) const {
    if (cp >= kFirstAscii && cp < kFirstAscii + kAsciiCount) {
      index = static_cast<int>(cp - kFirstAscii);
      return ascii;
    }
    if (cp >= kFirstLatin && cp < kFirstLatin + kLatinCount) {
      index = static_cast<int>(cp - kFirstLatin);
      return latin;
    }
    index = '?' - kFirstAscii;
    return ascii;
  }
};

FontAtlas::FontAtlas() = default;
FontAtlas::~FontAtlas() = default;

std::string FontAtlas::findFontFile() {
  if (const char* env = std::getenv("BAYLINE_FONT"); env && *env) return env;
  for (const char* path :
       {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/dejavu/DejaVuSans.ttf"}) {
    if (std::ifstream(path).good()) return path;
  }
  return {};
}

bool FontAtlas::load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read font file '" + path + "'";
    return false;
  }
  // Work goes into locals and the members are set at the very end, so a failed load leaves an
  // earlier font in use.
  auto impl = std::make_unique<Impl>();
  impl->file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (impl->file.empty() ||
      !stbtt_InitFont(&impl->info, impl->file.data(), stbtt_GetFontOffsetForIndex(impl->file.data(), 0))) {
    error = "'" + path + "' is not a TrueType font";
    return false;
  }
  std::vector<uint8_t> atlas(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
  stbtt_pack_context pack;
  if (!stbtt_PackBegin(&pack, atlas.data(), kAtlasSize, kAtlasSize, 0, 2, nullptr)) {
    error = "cannot start packing the font atlas";
    return false;
  }
  // 2x2 oversampling keeps small labels crisp when scaled down.
  stbtt_PackSetOversampling(&pack, 2, 2);
  bool packed = stbtt_PackFontRange(&pack, impl->file.data(), 0, kBakeSize, kFirstAscii, kAsciiCount, impl->ascii) &&
                stbtt_PackFontRange(&pack, impl->file.data(), 0, kBakeSize, kFirstLatin, kLatinCount, impl->latin);
  stbtt_PackEnd(&pack);
  if (!packed) {
    error = "font atlas too small for '" + path + "'";
    return false;
  }
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&impl->info, &ascent, &descent, &gap);
  // At a pixel height of 1, ascent_ and descent_ become fractions of the text size that add up to
  // 1; the font's own descent is negative, hence the minus sign.
  float scale = stbtt_ScaleForPixelHeight(&impl->info, 1.f);
  ascent_ = static_cast<float>(ascent) * scale;
  descent_ = static_cast<float>(-descent) * scale;
  impl_ = std::move(impl);
  atlas_ = std::move(atlas);
  return true;
}

// Quads are appended to out, which is not cleared, with the origin at the pen's start on the
// baseline; the return value is the advance width.
float FontAtlas::layout(std::string_view text, float size, std::vector<GlyphQuad>& out) const {
  if (!impl_) return 0.f;
  const float k = size / kBakeSize;
  float x = 0.f, y = 0.f;
  size_t i = 0;
  while (i < text.size()) {
    uint32_t cp = nextCodePoint(text, i);
    int index = 0;
    const stbtt_packedchar* range = impl_->find(cp, index);
    stbtt_aligned_quad q;
    stbtt_GetPackedQuad(range, kAtlasSize, kAtlasSize, index, &x, &y, &q, 0);
    out.push_back({Vec2(q.x0, q.y0) * k, Vec2(q.x1, q.y1) * k, {q.s0, q.t0}, {q.s1, q.t1}});
  }
  return x * k;
}

float FontAtlas::measure(std::string_view text, float size) const {
  if (!impl_) return 0.f;
  float x = 0.f;
  size_t i = 0;
  while (i < text.size()) {
    int index = 0;
    const stbtt_packedchar* range = impl_->find(nextCodePoint(text, i), index);
    x += range[index].xadvance;
  }
  return x * size / kBakeSize;
}

std::vector<uint8_t> FontAtlas::rasterise(std::string_view text, int width, int height, const Vec4& ink,
                                          const Vec4& background) const {
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  for (size_t p = 0; p < rgba.size(); p += 4)
    for (int c = 0; c < 4; ++c) rgba[p + c] = toByte(background[c]);
  if (!impl_ || text.empty()) return rgba;
  // Largest size that fits 80% of the height and 90% of the width.
  float size = static_cast<float>(height) * 0.8f / (ascent_ + descent_);
  float textWidth = measure(text, size);
  // Width grows in step with size: 240 pixels of text at size 40 in a width of 200 may take 180,
  // so size becomes 30.
  if (textWidth > width * 0.9f) size *= width * 0.9f / textWidth;
  float scale = stbtt_ScaleForPixelHeight(&impl_->info, size);
  float penX = (static_cast<float>(width) - measure(text, size)) * 0.5f;
  // Centres the span from ascent to descent: height 100, size 80 and fractions 0.8 and 0.2 give
  // 74, so the text runs from 10 to 90.
  float baseline = (static_cast<float>(height) + (ascent_ - descent_) * size) * 0.5f;
  size_t i = 0;
  while (i < text.size()) {
    uint32_t cp = nextCodePoint(text, i);
    int glyph = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(cp));
    int advance = 0, bearing = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphHMetrics(&impl_->info, glyph, &advance, &bearing);
    stbtt_GetGlyphBitmapBox(&impl_->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    int gw = x1 - x0, gh = y1 - y0;
    // A space has an empty box: there is nothing to draw, but the pen still moves on.
    if (gw > 0 && gh > 0) {
      std::vector<uint8_t> coverage(static_cast<size_t>(gw) * gh);
      stbtt_MakeGlyphBitmap(&impl_->info, coverage.data(), gw, gh, gw, scale, scale, glyph);
      int left = static_cast<int>(std::lround(penX)) + x0, top = static_cast<int>(std::lround(baseline)) + y0;
      for (int gy = 0; gy < gh; ++gy)
        for (int gx = 0; gx < gw; ++gx) {
          int px = left + gx, py = top + gy;
          if (px < 0 || py < 0 || px >= width || py >= height) continue;
          float a = coverage[static_cast<size_t>(gy) * gw + gx] / 255.f;
          uint8_t* d = &rgba[(static_cast<size_t>(py) * width + px) * 4];
          for (int c = 0; c < 4; ++c) d[c] = toByte(background[c] * (1.f - a) + ink[c] * a);
        }
    }
    penX += static_cast<float>(advance) * scale;
  }
  return rgba;
}

// i must be below text.size(). It moves on by at least one byte, even for malformed input, so
// callers' loops end; a bad sequence gives 0xFFFD, and reading resumes at the byte after its
// first.
uint32_t nextCodePoint(std::string_view text, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char b0 = byte(i);
  int extra = b0 < 0x80 ? 0 : (b0 >> 5) == 0x6 ? 1 : (b0 >> 4) == 0xE ? 2 : (b0 >> 3) == 0x1E ? 3 : -1;
  if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
    ++i;
    return 0xFFFD;
  }
  // The mask strips the length bits: for the bytes C3 A9, extra is 1, C3 & 1F gives 3, and (3 <<
  // 6) | 29 gives E9, which is 233.
  uint32_t cp = extra == 0 ? b0 : b0 & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    unsigned char b = byte(i + k);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  i += static_cast<size_t>(extra) + 1;
  return cp;
}

}  // namespace bl::host
