#pragma once
// Immediate drawing of the UI in window pixels (origin top-left): quads with
// a shape, a fill and a colour, textured quads, and text. Quads queue in
// order and go out in one draw call per run of the same texture, so the
// widgets keep their painting order.
#include <string>
#include <string_view>
#include <vector>

#include "host/FontAtlas.h"
#include "host/GlCommon.h"
#include "host/ShaderProgram.h"
#include "host/TextLayout.h"
#include "platform/Math.h"
#include "platform/ui/UiRect.h"

namespace bl::host {

class UiPainter {
 public:
  // Must match the fragment shader's kinds.
  enum class Shape { Rect = 0, Glyph = 1, Rounded = 2, Disc = 3, Ring = 4, Arrow = 5, Lock = 6, Wheel = 7 };
  enum class Fill { None = 0, Horizontal = 1, Vertical = 2, Radial = 3 };
  using Align = TextLayout::Align;

  explicit UiPainter(const FontAtlas& font);
  ~UiPainter();
  bool init(std::string& error);

  // The sprite shape named in a scene ("rect", "ring", "round", "lock",
  // "arrow", ...); false for a name the painter does not know.
  static bool shapeByName(std::string_view name, Shape& out);

  void begin(int width, int height);
  // `rect` in window pixels (y down). `texture` 0 draws the plain colour.
  // `lineWidth` is the ring's width as a fraction of the smaller half side.
  void quad(const UiRect& rect, const Vec4& color, Shape shape = Shape::Rect, GLuint texture = 0,
            Fill fill = Fill::None, float fillAmount = 1.f, float lineWidth = 0.18f);
  // Text of `size` pixels in `rect`: lines split at '\n' and wrapped at
  // spaces to the width, the block centred vertically (see TextLayout).
  void text(const UiRect& rect, std::string_view text, float size, const Vec4& color, Align align);
  // Text laid out beforehand (a label's kept layout).
  void text(const UiRect& rect, const TextLayout& layout, const Vec4& color);
  const FontAtlas& font() const { return font_; }
  void end();

 private:
  struct UiVertex {
    Vec2 position;
    Vec2 uv;
    Vec4 color;
    Vec4 shape;
    Vec2 size;
  };
  // Programs: 0 plain rectangles, 1 textured ones, 2 glyphs, then one per
  // shape, fill and texturing (shapeProgram), each built on first use.
  static constexpr int kGlyphProgram = 2;
  static constexpr int kPrograms = 3 + 8 * 4 * 2;
  static int shapeProgram(Shape shape, Fill fill, bool textured) {
    return 3 + (static_cast<int>(shape) * 4 + static_cast<int>(fill)) * 2 + (textured ? 1 : 0);
  }
  const ShaderProgram* program(int index);
  void use(int program, GLuint texture);
  void flush();

  const FontAtlas& font_;
  struct Program {
    ShaderProgram program;
    bool tried = false, built = false;
    int width = -1, height = -1;  // the viewport its uniform was set for
  };
  Program programs_[kPrograms];
  int current_ = -1;
  std::string buildError_;
  GLuint vao_ = 0, vbo_ = 0, fontTexture_ = 0, white_ = 0;
  GLuint boundImage_ = 0;
  std::vector<UiVertex> vertices_;
  TextLayout scratch_;  // for text drawn without a kept layout
  int width_ = 0, height_ = 0;
};

}  // namespace bl::host
