#pragma once
// Texture images made on the CPU: the generated patterns a texture's source
// names ("stripes:RRGGBB,RRGGBB", "checker:RRGGBB,RRGGBB", "digits:N") and
// PNG files under content/, decoded with stb_image.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bl::host {

class FontAtlas;

struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // rows top to bottom
  bool empty() const { return rgba.empty(); }
};

// The image for `source`; on a malformed source or unreadable file returns
// an empty image and a message naming the source in `error`. PNG paths are
// relative to `contentRoot` and may not leave it (no "..", no absolute path).
// `font` draws the digits of "digits:N" (null: a plate without digits).
PixelImage makeTexturePixels(std::string_view source, const std::string& contentRoot, const FontAtlas* font,
                             std::string& error);

// "RRGGBB" into 0..255 channels; false when it is not six hex digits.
bool parseHexColour(std::string_view hex, uint8_t out[3]);

}  // namespace bl::host
