/*
 * Reads the bound framebuffer back as top-down, opaque RGBA and writes such images as PNG files,
 * reporting failure through `error`.
 */
#include "host/Screenshot.h"

#include <stb_image_write.h>

#include "host/GlCommon.h"

namespace bl::host {

PixelImage readFramebuffer(int width, int height) {
  // Widening before multiplying keeps a large size from overflowing `int`.
  PixelImage image{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
  if (image.rgba.empty()) return image;
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  // OpenGL's rows run bottom to top.
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> line(row);
  // Swaps rows from both ends inwards; with an odd height, such as 5, the middle row 2 stays where
  // it is.
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = &image.rgba[row * y];
    uint8_t* b = &image.rgba[row * (height - 1 - y)];
    std::copy(a, a + row, line.begin());
    std::copy(b, b + row, a);
    std::copy(line.begin(), line.end(), b);
  }
  // The window has no alpha worth keeping.
  for (size_t p = 3; p < image.rgba.size(); p += 4) image.rgba[p] = 255;
  return image;
}

bool writePng(const std::string& path, const PixelImage& image, std::string& error) {
  if (image.empty()) {
    error = "nothing to write";
    return false;
  }
  // The last argument is the row stride in bytes, as rows are packed without padding.
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
    error = "cannot write '" + path + "'";
    return false;
  }
  return true;
}

}  // namespace bl::host
