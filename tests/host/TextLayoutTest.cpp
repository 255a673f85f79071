// A label's text layout: wrapped at spaces to the width as words are
// added one by one, aligned in its rectangle, kept while its inputs stay,
// and moved (not laid out again) with its rectangle.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "host/FontAtlas.h"
#include "host/TextLayout.h"

namespace bl::host {
namespace {

class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error, path = FontAtlas::findFontFile();
    if (path.empty() || !font.load(path, error)) GTEST_SKIP() << "DejaVu Sans is not installed (fonts-dejavu-core)";
  }
  // The lines as the painter always wrapped them: words added one at a
  // time, a line broken before the word that would pass the width.
  std::vector<std::string> wrapByWords(const std::string& text, float size, float width) const {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      const std::string paragraph = text.substr(start, end - start);
      std::string line;
      size_t word = 0;
      while (word <= paragraph.size()) {
        size_t space = paragraph.find(' ', word);
        if (space == std::string::npos) space = paragraph.size();
        const std::string w = paragraph.substr(word, space - word);
        std::string candidate = line.empty() ? w : line + " " + w;
        if (!line.empty() && font.measure(candidate, size) > width) {
          lines.push_back(line);
          line = w;
        } else {
          line = candidate;
        }
        word = space + 1;
      }
      lines.push_back(line);
      start = end + 1;
    }
    return lines;
  }
  FontAtlas font;
};

TEST_F(TextLayoutTest, WrapsAsWordsAddedOneByOne) {
  const char* words[] = {"Park", "the",  "car", "in", "bay", "seven", "before",
                         "time", "runs", "out", "",   "\n",  "Level"};
  std::mt19937 random(42);
  for (int n = 0; n < 300; ++n) {
    std::string text;
    const int count = 1 + static_cast<int>(random() % 12);
    for (int w = 0; w < count; ++w) {
      const char* word = words[random() % std::size(words)];
      if (!text.empty() && text.back() != '\n' && word[0] != '\n') text += ' ';
      text += word;
    }
    if (text.empty()) continue;  // nothing is drawn
    const float width = 40.f + static_cast<float>(random() % 400);
    const std::vector<std::string> want = wrapByWords(text, 24.f, width);
    size_t codePoints = 0;
    for (const std::string& line : want) codePoints += line.size();  // ASCII words
    TextLayout layout;
    layout.update(font, text, 24.f, width, TextLayout::Align::Center);
    EXPECT_EQ(layout.lineCount(), want.size()) << '"' << text << "\" at " << width;
    EXPECT_EQ(layout.glyphCount(), codePoints) << '"' << text << "\" at " << width;
  }
}

TEST_F(TextLayoutTest, GlyphsSitInTheRectangleAsAligned) {
  const UiRect rect{Vec2(100.f, 50.f), Vec2(400.f, 150.f)};
  struct Case {
    TextLayout::Align align;
    float left, right;  // where the line's ink may start and end
  } cases[] = {
      {TextLayout::Align::Left, rect.min.x, rect.center().x},
      {TextLayout::Align::Right, rect.center().x, rect.max.x + 1.f},
      {TextLayout::Align::Center, rect.min.x + 60.f, rect.max.x - 60.f},
  };
  for (const Case& c : cases) {
    TextLayout layout;
    layout.update(font, "OK now", 30.f, rect.size().x, c.align);
    float lo = 1e9f, hi = -1e9f, top = 1e9f, bottom = -1e9f;
    layout.forEachGlyph(rect, [&](const GlyphQuad& g) {
      lo = std::min(lo, g.min.x), hi = std::max(hi, g.max.x);
      top = std::min(top, g.min.y), bottom = std::max(bottom, g.max.y);
    });
    EXPECT_GE(lo, c.left - 1.f) << static_cast<int>(c.align);
    EXPECT_LE(hi, c.right) << static_cast<int>(c.align);
    // One line, centred up and down.
    EXPECT_NEAR((top + bottom) * 0.5f, rect.center().y, 6.f);
  }
  // Two lines stack about the centre, each no wider than the rectangle.
  TextLayout two;
  two.update(font, "Level Complete well done", 30.f, 220.f, TextLayout::Align::Left);
  ASSERT_EQ(two.lineCount(), 2u);
  two.forEachGlyph(rect, [&](const GlyphQuad& g) { EXPECT_LE(g.max.x, rect.min.x + 221.f); });
}

TEST_F(TextLayoutTest, KeptUntilAnInputChangesAndMovedWithItsRectangle) {
  TextLayout layout;
  EXPECT_TRUE(layout.update(font, "00:59", 32.f, 200.f, TextLayout::Align::Center));
  EXPECT_FALSE(layout.update(font, "00:59", 32.f, 200.f, TextLayout::Align::Center));
  EXPECT_TRUE(layout.update(font, "00:58", 32.f, 200.f, TextLayout::Align::Center));
  EXPECT_TRUE(layout.update(font, "00:58", 40.f, 200.f, TextLayout::Align::Center));
  EXPECT_TRUE(layout.update(font, "00:58", 40.f, 150.f, TextLayout::Align::Center));
  EXPECT_TRUE(layout.update(font, "00:58", 40.f, 150.f, TextLayout::Align::Right));
  EXPECT_FALSE(layout.update(font, "00:58", 40.f, 150.f, TextLayout::Align::Right));
  // The same layout in a moved rectangle: every glyph moves by as much.
  const UiRect at{Vec2(0.f), Vec2(150.f, 60.f)};
  const Vec2 shift(37.5f, -12.f);
  std::vector<GlyphQuad> here, there;
  layout.forEachGlyph(at, [&](const GlyphQuad& g) { here.push_back(g); });
  layout.forEachGlyph(UiRect{at.min + shift, at.max + shift}, [&](const GlyphQuad& g) { there.push_back(g); });
  ASSERT_EQ(here.size(), 5u);
  ASSERT_EQ(there.size(), here.size());
  for (size_t i = 0; i < here.size(); ++i) {
    EXPECT_NEAR(there[i].min.x - here[i].min.x, shift.x, 1e-3f);
    EXPECT_NEAR(there[i].max.y - here[i].max.y, shift.y, 1e-3f);
    EXPECT_EQ(there[i].uvMin, here[i].uvMin);
  }
  EXPECT_TRUE(layout.update(font, "", 40.f, 150.f, TextLayout::Align::Right));
  EXPECT_EQ(layout.glyphCount(), 0u);
}

}  // namespace
}  // namespace bl::host
