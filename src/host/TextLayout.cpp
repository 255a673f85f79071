#include "host/TextLayout.h"

namespace bl::host {

template <class F>
void TextLayout::wrap(const FontAtlas& font, std::string_view text, float size, float width, F&& line) {
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view paragraph = text.substr(start, end - start);
    // The line so far is paragraph[from, to): its words and the single
    // spaces between them, as written; a line never starts with a space.
    size_t from = 0, to = 0;
    size_t word = 0;
    while (word <= paragraph.size()) {
      size_t space = paragraph.find(' ', word);
      if (space == std::string_view::npos) space = paragraph.size();
      if (to == from) {
        from = word;
        to = space;
      } else if (font.measure(paragraph.substr(from, space - from), size) > width) {
        line(paragraph.substr(from, to - from));
        from = word;
        to = space;
      } else {
        to = space;
      }
      word = space + 1;
    }
    line(paragraph.substr(from, to - from));
    start = end + 1;
  }
}

bool TextLayout::update(const FontAtlas& font, std::string_view text, float size, float width, Align align) {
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
  const float lineHeight = (ascent + descent) * 1.1f;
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
