#pragma once
// Reading back what was drawn: the bound framebuffer's pixels, and writing
// them as a PNG (stb_image_write).
#include <string>

#include "host/TexturePixels.h"

namespace bl::host {

// The bound framebuffer's colour, rows top to bottom, RGBA.
PixelImage readFramebuffer(int width, int height);
// False with the reason when the file cannot be written.
bool writePng(const std::string& path, const PixelImage& image, std::string& error);

}  // namespace bl::host
