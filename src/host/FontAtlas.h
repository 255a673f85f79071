#pragma once
// The UI font: DejaVu Sans (package fonts-dejavu-core) baked once into an
// alpha atlas with stb_truetype, with the metrics to lay out a line of text
// at any size. Also rasterises short strings into RGBA images (the number
// plates of the "digits:N" textures).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace bl::host {

struct GlyphQuad {
  Vec2 min{0.f}, max{0.f};      // pixels, origin at the pen's baseline, y down
  Vec2 uvMin{0.f}, uvMax{0.f};  // atlas coordinates
};

class FontAtlas {
 public:
  // Pixel height of the baked glyphs; other sizes scale these.
  static constexpr float kBakeSize = 48.f;
  static constexpr int kAtlasSize = 1024;

  FontAtlas();
  ~FontAtlas();

  // $BAYLINE_FONT if set, else the system's DejaVu Sans; "" when none exists.
  static std::string findFontFile();
  // Reads and bakes the font; false with `error` when the file is missing or
  // not a font (the UI then draws no text rather than failing).
  bool load(const std::string& path, std::string& error);
  bool loaded() const { return !atlas_.empty(); }

  const std::vector<uint8_t>& atlas() const { return atlas_; }  // kAtlasSize^2, one byte per texel

  // Quads for `text` (UTF-8; unknown characters draw as '?') at `size`
  // pixels, pen starting at x = 0 on the baseline. Returns the advance.
  float layout(std::string_view text, float size, std::vector<GlyphQuad>& out) const;
  float measure(std::string_view text, float size) const;
  float ascent(float size) const { return ascent_ * size; }    // above the baseline
  float descent(float size) const { return descent_ * size; }  // below it, positive
  // The distance from one line of a label to the next.
  float lineHeight(float size) const { return (ascent(size) + descent(size)) * 1.1f; }
  // `text` in `ink` on `background`, centred in a width x height RGBA image.
  std::vector<uint8_t> rasterise(std::string_view text, int width, int height, const Vec4& ink,
                                 const Vec4& background) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::vector<uint8_t> atlas_;
  float ascent_ = 0.8f, descent_ = 0.2f;  // fractions of the size
};

// Next Unicode code point of UTF-8 `text` at `i` (advanced); malformed bytes
// read as U+FFFD one byte at a time, so no input can run past the end.
uint32_t nextCodePoint(std::string_view text, size_t& i);

}  // namespace bl::host
