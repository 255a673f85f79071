/*
 * Batches coloured and textured triangles for one UI pass and draws them in the order they were
 * queued. A pass runs from begin, which sets the GL state, through calls that queue quads and
 * glyphs in vertices_, to end. Before queuing, quad and text call use, which flushes the queue
 * when the program or image changes, so neighbours sharing both go out in one draw. Shader
 * programs are built on first demand and remembered in programs_, failures included. init has to
 * succeed before the first begin, with a GL context current.
 */
#include "host/UiPainter.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <utility>

#include "host/TextureCache.h"
#include "host/UiShaders.h"

namespace bl::host {

UiPainter::UiPainter(const FontAtlas& font) : font_(font) {}

UiPainter::~UiPainter() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (fontTexture_) glDeleteTextures(1, &fontTexture_);
  if (white_) glDeleteTextures(1, &white_);
}

bool UiPainter::init(std::string& error) {
  // The common programs now, so a driver that refuses them says so at once;
  // the rarer shapes when first drawn.
  for (int index : {0, 1, kGlyphProgram, shapeProgram(Shape::Rounded, Fill::None, false),
                    shapeProgram(Shape::Disc, Fill::None, false)})
    if (!program(index)) {
      error = buildError_;
      return false;
    }
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  // glVertexAttribPointer records the buffer bound at the time, so vbo_ has to be bound before the
  // attributes are described.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
  auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, shape)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, size)));
  glBindVertexArray(0);

  // The atlas as a one-channel texture (R8 is in ES 3.0). A font that did
  // not load leaves a blank atlas: no text, but the rest of the UI draws.
  std::vector<uint8_t> blank;
  // The comma expression fills 16 zero bytes, one for each texel of the 4 by 4 side below, and
  // yields their address.
  const uint8_t* atlas = font_.loaded() ? font_.atlas().data() : (blank.assign(16, 0), blank.data());
  int side = font_.loaded() ? FontAtlas::kAtlasSize : 4;
  glGenTextures(1, &fontTexture_);
  glBindTexture(GL_TEXTURE_2D, fontTexture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, side, side, 0, GL_RED, GL_UNSIGNED_BYTE, atlas);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  const uint8_t white[4] = {255, 255, 255, 255};
  white_ = uploadTexture(1, 1, white, false);
  return true;
}

// An unknown name leaves out untouched, so the caller's default stands.
bool UiPainter::shapeByName(std::string_view name, Shape& out) {
  static const std::pair<std::string_view, Shape> kNames[] = {
      {"rect", Shape::Rect},   {"", Shape::Rect},       {"rounded", Shape::Rounded}, {"button", Shape::Rounded},
      {"round", Shape::Disc},  {"circle", Shape::Disc}, {"disc", Shape::Disc},       {"ring", Shape::Ring},
      {"arrow", Shape::Arrow}, {"lock", Shape::Lock},   {"wheel", Shape::Wheel},     {"steering", Shape::Wheel},
  };
  for (auto& [n, shape] : kNames)
    if (n == name) {
      out = shape;
      return true;
    }
  return false;
}

void UiPainter::begin(int width, int height) {
  width_ = width;
  height_ = height;
  vertices_.clear();
  boundImage_ = white_;
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75,
  // where GL_SRC_ALPHA would give 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // No index equals -1, so the first use() of the pass selects its program again, whatever other
  // drawing left current.
  current_ = -1;
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, fontTexture_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, boundImage_);
}

const ShaderProgram* UiPainter::program(int index) {
  Program& p = programs_[index];
  if (!p.tried) {
    // Set before building, so a refused shader is not compiled and reported again on later calls.
    p.tried = true;
    std::string defines, name;
    const char* body = shaders::kUiRectFragment;
    if (index == 0 || index == 1) {
      name = index ? "ui image" : "ui rect";
      if (index) defines = "#define TEXTURED\n";
    } else if (index == kGlyphProgram) {
      name = "ui glyph";
      body = shaders::kUiGlyphFragment;
    } else {
      // The variant packs shape times 8, fill times 2 and the textured bit: 19 is KIND 2, FILL 1,
      // TEXTURED, since 19 / 8 = 2, 19 / 2 % 4 = 1 and 19 is odd.
      int variant = index - 3;
      defines =
          "#define KIND " + std::to_string(variant / 8) + "\n#define FILL " + std::to_string(variant / 2 % 4) + "\n";
      if (variant & 1) defines += "#define TEXTURED\n";
      name = "ui shape " + std::to_string(variant);
      body = shaders::kUiShapeFragment;
    }
    p.built = p.program.build(name, shaders::kUiVertex, defines + body, buildError_);
    if (p.built) {
      // glUniform1i acts on the current program. Units 0 and 1 are those begin() binds the image
      // and the atlas to.
      p.program.use();
      glUniform1i(p.program.uniform("uImage"), 0);
      glUniform1i(p.program.uniform("uFont"), 1);
    } else {
      // Our own shaders: a driver refusing one loses those widgets, said once.
      std::fprintf(stderr, "ui: %s\n", buildError_.c_str());
    }
  }
  return p.built ? &p.program : nullptr;
}

void UiPainter::use(int index, GLuint texture) {
  if (texture == 0) texture = white_;
  // Keeping the image bound spares a rebind when quads with that image follow the text.
  if (index == kGlyphProgram) texture = boundImage_;  // glyphs read the atlas only
  if (texture == boundImage_ && index == current_) return;
  // The queued vertices belong to the old program and image, so they are drawn before either
  // changes.
  flush();
  if (index != current_) {
    current_ = index;
    if (const ShaderProgram* program = this->program(index)) {
      program->use();
      Program& p = programs_[index];
      // Uniform values stay with their program, so each one remembers the size it was last given
      // and gets a new one only when that differs.
      if (p.width != width_ || p.height != height_) {
        glUniform2f(program->uniform("uViewport"), static_cast<float>(width_), static_cast<float>(height_));
        p.width = width_;
        p.height = height_;
      }
    }
  }
  if (texture != boundImage_) {
    boundImage_ = texture;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
  }
}

void UiPainter::quad(const UiRect& rect, const Vec4& color, Shape shape, GLuint texture, Fill fill, float fillAmount,
                     float lineWidth) {
  Vec2 size = rect.size();
  if (size.x <= 0.f || size.y <= 0.f || color.a <= 0.f) return;
  if (fill != Fill::None && fillAmount <= 0.f) return;
  UiRect drawn = rect;
  Vec2 uvMax(1.f);
  if (shape == Shape::Rect && (fill == Fill::Horizontal || fill == Fill::Vertical)) {
    // A straight fill of a rectangle is a shorter rectangle, cut here rather
    // than per pixel: horizontal from the left, vertical from the bottom.
    float amount = std::min(fillAmount, 1.f);
    // A rectangle 200 wide from x = 100 at 0.25 ends at x = 150 with uvMax.x = 0.25, so the image
    // is cropped, not squeezed.
    if (fill == Fill::Horizontal) drawn.max.x = rect.min.x + size.x * amount, uvMax.x = amount;
    else drawn.min.y = rect.max.y - size.y * amount, uvMax.y = amount;
    fill = Fill::None;
  }
  bool textured = texture != 0 && texture != white_;
  use(shape == Shape::Rect && fill == Fill::None ? (textured ? 1 : 0) : shapeProgram(shape, fill, textured), texture);
  // size is still the whole rectangle's, even where drawn was cut shorter.
  Vec4 params(static_cast<float>(shape), static_cast<float>(fill), fillAmount, lineWidth);
  // uv y runs up, window y down.
  UiVertex a{{drawn.min.x, drawn.max.y}, {0.f, 0.f}, color, params, size};
  UiVertex b{{drawn.max.x, drawn.max.y}, {uvMax.x, 0.f}, color, params, size};
  UiVertex c{{drawn.max.x, drawn.min.y}, uvMax, color, params, size};
  UiVertex d{{drawn.min.x, drawn.min.y}, {0.f, uvMax.y}, color, params, size};
  vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
}

void UiPainter::text(const UiRect& rect, std::string_view text, float size, const Vec4& color, Align align) {
  if (!font_.loaded() || text.empty() || size <= 0.f || color.a <= 0.f) return;
  scratch_.update(font_, text, size, rect.size().x, align);
  // The glyphs are copied into vertices_ here, so scratch_ can be laid out again before the batch
  // is drawn.
  this->text(rect, scratch_, color);
}

void UiPainter::text(const UiRect& rect, const TextLayout& layout, const Vec4& color) {
  if (layout.glyphCount() == 0 || color.a <= 0.f) return;
  use(kGlyphProgram, 0);
  const Vec4 params(static_cast<float>(Shape::Glyph), 0.f, 1.f, 0.f);
  layout.forEachGlyph(rect, [&](const GlyphQuad& g) {
    const Vec2 s = g.max - g.min;
    // min pairs with uvMin directly, without the vertical flip quad() makes.
    UiVertex a{g.min, g.uvMin, color, params, s};
    UiVertex b{{g.max.x, g.min.y}, {g.uvMax.x, g.uvMin.y}, color, params, s};
    UiVertex c{g.max, g.uvMax, color, params, s};
    UiVertex d{{g.min.x, g.max.y}, {g.uvMin.x, g.uvMax.y}, color, params, s};
    vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
  });
}

void UiPainter::flush() {
  if (vertices_.empty()) return;
  // current_ can name a program that failed to build; its vertices are dropped so they don't join
  // the next batch.
  if (current_ < 0 || !programs_[current_].built) {
    vertices_.clear();
    return;
  }
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(UiVertex)), vertices_.data(),
               GL_STREAM_DRAW);
  drawArrays(GL_TRIANGLES, 0, static_cast<int>(vertices_.size()));
  vertices_.clear();
}

void UiPainter::end() {
  // Without this the last batch would be lost, as begin() clears vertices_.
  flush();
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

}  // namespace bl::host
