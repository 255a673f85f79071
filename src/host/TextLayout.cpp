/*
 * Lays text out in two passes over the same wrapping: the first only counts lines, which fixes the
 * top of the centred block, and the second measures, aligns and places each line's glyphs. The
 * result is kept until an input changes.
 */
#include "host/TextLayout.h"

namespace bl::host {

bool TextLayout::update(const FontAtlas& font, std::string_view text, float size, float width, Align align) {
  // An empty result leaves lines_ at zero, so it is rebuilt, not reused.
  if (lines_ > 0 && size == size_ && width == width_ && align == align_ && text == text_) return false;
  text_.assign(text);
  size_ = size;
  width_ = width;
  align_ = align;
  glyphs_.clear();
  lines_ = 0;
  if (!font.loaded() || text_.empty() || size <= 0.f) return true;
  wrap(font, text_, size, width, [&](std::string_view) { ++lines_; });
  const float ascent = font.ascent(size), descent = font.descent(size);
  const float lineHeight = font.lineHeight(size);
  float top = -lineHeight * static_cast<float>(lines_) * 0.5f;
  wrap(font, text_, size, width, [&](std::string_view line) {
    const float w = font.measure(line, size);
    const float x = align == Align::Left ? 0.f : align == Align::Right ? -w : -w * 0.5f;
    const Vec2 pen(x, top + (lineHeight - ascent - descent) * 0.5f + ascent);
    scratch_.clear();
    font.layout(line, size, scratch_);
    for (const GlyphQuad& g : scratch_) glyphs_.push_back({pen + g.min, pen + g.max, g.uvMin, g.uvMax});
    top += lineHeight;
  });
  return true;
}

}  // namespace bl::host
