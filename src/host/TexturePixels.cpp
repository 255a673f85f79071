/*
 * Makes RGBA images from a source string. makeTexturePixels tries the generated kinds by prefix
 * first and treats what is left as a path under the content root. A bad argument after a known
 * prefix fails at once instead of being looked up as a file. Failures go through one lambda that
 * fills error and returns an empty image, which is how callers recognise them.
 */
#include "host/TexturePixels.h"

#include <stb_image.h>

#include "host/FontAtlas.h"

namespace bl::host {
namespace {

constexpr int kPatternSize = 64;

// Both halves must be exactly six hex digits, so a second comma is refused as well. On false, a
// may already have been written.
bool parseTwoColours(std::string_view args, uint8_t a[3], uint8_t b[3]) {
  size_t comma = args.find(',');
  return comma != std::string_view::npos && parseHexColour(args.substr(0, comma), a) &&
         parseHexColour(args.substr(comma + 1), b);
}

PixelImage pattern(const uint8_t a[3], const uint8_t b[3], bool checker) {
  PixelImage image{kPatternSize, kPatternSize, {}};
  image.rgba.resize(static_cast<size_t>(kPatternSize) * kPatternSize * 4);
  // Eight cells across: four stripe pairs, or an 8x8 board.
  const int cell = kPatternSize / 8;
  for (int y = 0; y < kPatternSize; ++y)
    for (int x = 0; x < kPatternSize; ++x) {
      // With 8-pixel cells, x = 12 lies in cell 1, so a stripe there takes b; on the board at y =
      // 9 the sum is 1 + 1 = 2, which is even and takes a.
      bool first = checker ? ((x / cell + y / cell) % 2 == 0) : ((x / cell) % 2 == 0);
      const uint8_t* c = first ? a : b;
      uint8_t* d = &image.rgba[(static_cast<size_t>(y) * kPatternSize + x) * 4];
      d[0] = c[0], d[1] = c[1], d[2] = c[2], d[3] = 255;
    }
  return image;
}

// A level-number plate: white digits on a blue plate with a white border.
PixelImage digitsPlate(std::string_view digits, const FontAtlas* font) {
  PixelImage image{128, 64, {}};
  const Vec4 plate{0.12f, 0.23f, 0.45f, 1.f}, ink{1.f};
  image.rgba = font ? font->rasterise(digits, image.width, image.height, ink, plate)
                    : FontAtlas().rasterise("", image.width, image.height, ink, plate);
  // Painted after the digits, so the border covers any that reach the edge.
  const int border = 4;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (x < border || y < border || x >= image.width - border || y >= image.height - border)
        for (int c = 0; c < 4; ++c) image.rgba[(static_cast<size_t>(y) * image.width + x) * 4 + c] = 255;
  return image;
}

// Checks the text only, without touching the disk.
bool isSafeContentPath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
  size_t start = 0;
  // The <= gives a trailing slash one more, empty part: "a/" yields "a" and then "", which is
  // refused.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

bool parseHexColour(std::string_view hex, uint8_t out[3]) {
  if (hex.size() != 6) return false;
  for (int c = 0; c < 3; ++c) {
    int value = 0;
    for (int k = 0; k < 2; ++k) {
      char ch = hex[static_cast<size_t>(c * 2 + k)];
      int digit = ch >= '0' && ch <= '9'   ? ch - '0'
                  : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                  : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                           : -1;
      if (digit < 0) return false;
      // "7F" gives 7, then 7 * 16 + 15 = 127.
      value = value * 16 + digit;
    }
    out[c] = static_cast<uint8_t>(value);
  }
  return true;
}

PixelImage makeTexturePixels(std::string_view source, const std::string& contentRoot, const FontAtlas* font,
                             std::string& error) {
  auto fail = [&](const std::string& why) {
    error = "texture '" + std::string(source) + "': " + why;
    return PixelImage{};
  };
  for (auto [prefix, checker] :
       {std::pair{std::string_view("stripes:"), false}, {std::string_view("checker:"), true}}) {
    // substr clamps to the source's length, so a source shorter than the prefix just fails to
    // match.
    if (source.substr(0, prefix.size()) != prefix) continue;
    uint8_t a[3], b[3];
    if (!parseTwoColours(source.substr(prefix.size()), a, b))
      return fail("expected two RRGGBB colours after the colon");
    return pattern(a, b, checker);
  }
  if (source.substr(0, 7) == "digits:") {
    std::string_view digits = source.substr(7);
    if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string_view::npos)
      return fail("expected one to six digits after the colon");
    return digitsPlate(digits, font);
  }
  if (!isSafeContentPath(source)) return fail("not a path inside content/");
  std::string path = contentRoot + "/" + std::string(source);
  int width = 0, height = 0, channels = 0;
  // The last argument asks for four channels whatever the file holds; the byte count of the copy
  // below relies on it.
  stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
  if (!pixels) return fail(std::string("cannot load ") + path + ": " + stbi_failure_reason());
  PixelImage image{width, height, std::vector<uint8_t>(pixels, pixels + static_cast<size_t>(width) * height * 4)};
  stbi_image_free(pixels);
  return image;
}

}  // namespace bl::host
