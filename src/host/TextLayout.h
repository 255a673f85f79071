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

 private:
  // Calls `line(view)` for each line of the wrapped text, in order; the
  // views point into `text`.
  template <class F>
  static void wrap(const FontAtlas& font, std::string_view text, float size, float width, F&& line);

  std::string text_;
  float size_ = -1.f;
  float width_ = -1.f;
  Align align_ = Align::Center;
  std::vector<GlyphQuad> glyphs_;  // relative to the anchor
  std::vector<GlyphQuad> scratch_;
  size_t lines_ = 0;
};

}  // namespace bl::host
