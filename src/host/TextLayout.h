#pragma once
// The glyphs of one block of text laid out for a rectangle: lines split at
// '\n' and wrapped at spaces to the rectangle's width, the block centred
// vertically, each line aligned left, centred or right. The glyphs are kept
// relative to the rectangle (its left edge, centre or right edge, and its
// vertical centre), so a label that only moves is not laid out again; the
// UI drawer keeps one per label and lays it out again only when the text,
// the size, the width or the alignment change.
#include <string>
#include <string_view>
#include <vector>

#include "host/FontAtlas.h"
#include "platform/Math.h"
#include "platform/ui/UiRect.h"

namespace bl::host {

class TextLayout {
 public:
  enum class Align { Left, Center, Right };

  // Lays the text out unless it was laid out with these very inputs last
  // time; true when it did.
  bool update(const FontAtlas& font, std::string_view text, float size, float width, Align align);

  // The glyph quads placed in `rect` (window pixels, y down).
  template <class F>
  void forEachGlyph(const UiRect& rect, F&& f) const {
    const float x = align_ == Align::Left ? rect.min.x : align_ == Align::Right ? rect.max.x : rect.center().x;
    const Vec2 anchor(x, rect.center().y);
    for (const GlyphQuad& g : glyphs_) f(GlyphQuad{anchor + g.min, anchor + g.max, g.uvMin, g.uvMax});
  }
  size_t lineCount() const { return lines_; }
  size_t glyphCount() const { return glyphs_.size(); }

  // Calls `line(view)` for each line of `text` wrapped to `width` pixels,
  // in order; the views point into `text`. A word wider than the width
  // stands on a line of its own.
  template <class F>
  static void wrap(const FontAtlas& font, std::string_view text, float size, float width, F&& line);

 private:
  std::string text_;
  float size_ = -1.f;
  float width_ = -1.f;
  Align align_ = Align::Center;
  std::vector<GlyphQuad> glyphs_;  // relative to the anchor
  std::vector<GlyphQuad> scratch_;
  size_t lines_ = 0;
};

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

}  // namespace bl::host
