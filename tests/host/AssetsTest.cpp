// The pieces the window draws with, checked without a GPU: primitive meshes
// face outwards, generated textures read their sources (and refuse bad
// ones), text decoding never runs past its input, and keys find the buttons
// they stand for.
#include <gtest/gtest.h>

#include "host/ButtonShortcuts.h"
#include "host/FontAtlas.h"
#include "host/MeshData.h"
#include "host/TexturePixels.h"

namespace bl::host {
namespace {

// The cross product of two edges must point against the vertex normals in all four shapes. A
// single triangle wound the other way would give a positive dot product, and culling would treat
// it differently from its neighbours.
TEST(PrimitiveMeshes, EveryTriangleIsWoundTheSameWayAgainstItsNormals) {
  for (const char* name : {"box", "plane", "cylinder", "sphere"}) {
    const MeshData* mesh = primitiveMesh(name);
    ASSERT_NE(mesh, nullptr) << name;
    ASSERT_EQ(mesh->indices.size() % 3, 0u);
    for (size_t t = 0; t < mesh->indices.size(); t += 3) {
      const Vertex& a = mesh->vertices[mesh->indices[t]];
      const Vertex& b = mesh->vertices[mesh->indices[t + 1]];
      const Vertex& c = mesh->vertices[mesh->indices[t + 2]];
      Vec3 cross = glm::cross(b.position - a.position, c.position - a.position);
      if (glm::length(cross) < 1e-7f) continue;  // a sphere's pole
      EXPECT_LT(glm::dot(cross, a.normal + b.normal + c.normal), 0.f) << name << " triangle " << t / 3;
    }
    // One unit across, centred.
    Vec3 lo(1e9f), hi(-1e9f);
    // The bounds start inverted, so the first vertex replaces both.
    for (const Vertex& v : mesh->vertices) lo = glm::min(lo, v.position), hi = glm::max(hi, v.position);
    EXPECT_NEAR(hi.x - lo.x, 1.f, 1e-4f) << name;
    EXPECT_NEAR(hi.x + lo.x, 0.f, 1e-4f) << name;
  }
  // An unknown name gives null, not a substitute shape.
  EXPECT_EQ(primitiveMesh("teapot"), nullptr);
}

TEST(PrimitiveMeshes, AppendMovesAndTintsTheCopy) {
  MeshData merged;
  // The scale applies first and the move second: the box's sides at -0.5 and 0.5 go to -1 and 1,
  // then to 9 and 11.
  Mat4 moved = glm::translate(Mat4(1.f), Vec3(10.f, 0.f, 0.f)) * glm::scale(Mat4(1.f), Vec3(2.f, 1.f, 1.f));
  merged.append(*primitiveMesh("box"), moved, Vec4(1.f, 0.f, 0.f, 1.f));
  merged.append(*primitiveMesh("box"), Mat4(1.f), Vec4(1.f));
  EXPECT_EQ(merged.vertices.size(), 48u);
  // Each box has 24 vertices, so the second copy's indices must be shifted by 24 to end at 47.
  // Unshifted they would end at 23 and draw the first box again.
  EXPECT_EQ(merged.indices.back(), 47u);
  for (size_t i = 0; i < 24; ++i) {
    EXPECT_NEAR(std::abs(merged.vertices[i].position.x - 10.f), 1.f, 1e-5f);
    EXPECT_EQ(merged.vertices[i].color, Vec4(1.f, 0.f, 0.f, 1.f));
    // Normals have to keep unit length although the matrix stretches x by two.
    EXPECT_NEAR(glm::length(merged.vertices[i].normal), 1.f, 1e-5f);
  }
}

// A refused source is expected to give an empty image, hence width 0 in those rows.
struct SourceCase {
  const char* source;
  bool ok;
  int width;
};

TEST(TexturePixels, GeneratedSourcesAndTheirErrors) {
  // The bad rows cover a missing colour, a non-hex digit, an empty or non-numeric plate, paths
  // that climb out, start at the root or hold an empty part, and a file that does not exist. The
  // digit plate succeeds even though no font is passed.
  const SourceCase cases[] = {
      {"checker:ff0000,0000ff", true, 64},
      {"stripes:FFFFFF,000000", true, 64},
      {"digits:12", true, 128},
      {"checker:ff0000", false, 0},
      {"stripes:gg0000,000000", false, 0},
      {"digits:", false, 0},
      {"digits:1a", false, 0},
      {"../secret.png", false, 0},
      {"/etc/passwd", false, 0},
      {"textures/missing.png", false, 0},
      {"a//b.png", false, 0},
  };
  for (const SourceCase& c : cases) {
    std::string error;
    PixelImage image = makeTexturePixels(c.source, "/nonexistent", nullptr, error);
    EXPECT_EQ(!image.empty(), c.ok) << c.source;
    EXPECT_EQ(image.width, c.width) << c.source;
    EXPECT_EQ(error.empty(), c.ok) << c.source << ": " << error;
    if (!c.ok) {
      // The message must quote the source, so that whoever reads it can find the faulty entry.
      EXPECT_NE(error.find(c.source), std::string::npos) << error;
    }
  }
}

TEST(TexturePixels, CheckerAlternatesItsTwoColours) {
  std::string error;
  PixelImage image = makeTexturePixels("checker:ff0000,0000ff", "", nullptr, error);
  // Four bytes per pixel, row by row: in this 64-pixel-wide image (8, 8) starts at byte (8 * 64 +
  // 8) * 4 = 2080.
  auto at = [&](int x, int y) { return &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4]; };
  EXPECT_EQ(at(0, 0)[0], 255);
  EXPECT_EQ(at(0, 0)[2], 0);
  EXPECT_EQ(at(8, 0)[0], 0);
  EXPECT_EQ(at(8, 0)[2], 255);
  // One step across changes the colour, and a step down as well changes it back.
  EXPECT_EQ(at(8, 8)[0], 255);
}

TEST(TexturePixels, DigitsPlateShowsInkWhereTheDigitsAre) {
  FontAtlas font;
  std::string error, path = FontAtlas::findFontFile();
  // The font comes from the machine, so its absence skips the test instead of failing it.
  if (path.empty() || !font.load(path, error)) GTEST_SKIP() << "DejaVu Sans is not installed (fonts-dejavu-core)";
  PixelImage plate = makeTexturePixels("digits:8", "", &font, error);
  int white = 0;
  // Inside the border, white pixels are the digit's.
  for (int y = 8; y < plate.height - 8; ++y)
    for (int x = 8; x < plate.width - 8; ++x)
      if (plate.rgba[(static_cast<size_t>(y) * plate.width + x) * 4] > 200) ++white;
  EXPECT_GT(white, 100);
}

TEST(Utf8, MalformedInputNeverReadsPastTheEnd) {
  struct Case {
    std::string text;
    std::vector<uint32_t> codePoints;
  };
  // A broken sequence costs one replacement character, and the byte that broke it is read again by
  // itself: after a lone C3 the '(' still comes out. In the valid pair C3 A9, the bits 3 and 29
  // hex join to E9.
  const Case cases[] = {
      {"A\xC3\xA9", {'A', 0xE9}},
      {"\xE2\x82\xAC", {0x20AC}},
      {"\xC3", {0xFFFD}},              // cut short
      {"\xE2\x82", {0xFFFD, 0xFFFD}},  // cut short, then a lone continuation byte
      {"\xFF"
       "a",
       {0xFFFD, 'a'}},
      {"\xC3(", {0xFFFD, '('}},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> got;
    size_t i = 0;
    while (i < c.text.size()) got.push_back(nextCodePoint(c.text, i));
    EXPECT_EQ(got, c.codePoints) << c.text;
    // The decoder moves the index itself, so it must land exactly on the end; a larger value would
    // mean it had stepped over it.
    EXPECT_EQ(i, c.text.size());
  }
}

TEST(ButtonShortcuts, NamesOfBackAndConfirmButtons) {
  const std::pair<const char*, Shortcut> back[] = {{"Pause", Shortcut::Back},    {"BackToLS", Shortcut::Back},
                                                   {"CS_Back", Shortcut::Back},  {"Back_M", Shortcut::Back},
                                                   {"OkObj", Shortcut::Confirm}, {"Play", Shortcut::Confirm}};
  for (auto [name, which] : back) {
    EXPECT_TRUE(nameMeans(name, which)) << name;
    // No name may stand for both, or one key press could find the other key's button.
    EXPECT_FALSE(nameMeans(name, which == Shortcut::Back ? Shortcut::Confirm : Shortcut::Back)) << name;
  }
  // These match neither key, including the empty name and "MainMenu", which also leaves a screen.
  for (const char* name : {"", "Restart", "MainMenu", "Level3"}) {
    EXPECT_FALSE(nameMeans(name, Shortcut::Back)) << name;
    EXPECT_FALSE(nameMeans(name, Shortcut::Confirm)) << name;
  }
}

}  // namespace
}  // namespace bl::host
