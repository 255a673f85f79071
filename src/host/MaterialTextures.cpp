/*
 * Turns texture sources into layers of a single GL array texture. A lookup that misses decodes the
 * source, brings it to a kSize square with its bottom row first, and uploads it to the next layer.
 * When the array is full its storage doubles and is filled again from sources_, whose order is the
 * layer numbering. All of this needs the GL context current and leaves the array bound.
 */
#include "host/MaterialTextures.h"

#include <stb_image_resize.h>

#include <algorithm>

#include "host/TexturePixels.h"

namespace bl::host {

namespace {

// Rows top first, as images come; GL's v runs up from the bottom row.
void flip(std::vector<uint8_t>& rgba, int size) {
  // Four bytes a pixel, so at size 256 a row is 1024 bytes. Row 0 trades with row 255 and the loop
  // ends with 127 against 128; going on would swap the rows back.
  const size_t row = static_cast<size_t>(size) * 4;
  for (int y = 0; y < size / 2; ++y)
    std::swap_ranges(rgba.begin() + static_cast<long>(row * y), rgba.begin() + static_cast<long>(row * (y + 1)),
                     rgba.begin() + static_cast<long>(row * (size - 1 - y)));
}

}  // namespace

MaterialTextures::MaterialTextures(std::string contentRoot, const FontAtlas* font,
                                   std::function<void(const std::string&)> log)
    : contentRoot_(std::move(contentRoot)), font_(font), log_(std::move(log)) {
  glGenTextures(1, &texture_);
  allocate(8);
}

MaterialTextures::~MaterialTextures() {
  if (texture_) glDeleteTextures(1, &texture_);
}

bool MaterialTextures::load(const std::string& source, std::vector<uint8_t>& rgba, std::string& error) const {
  PixelImage image = makeTexturePixels(source, contentRoot_, font_, error);
  if (image.empty()) return false;
  rgba.resize(static_cast<size_t>(kSize) * kSize * 4);
  if (image.width == kSize && image.height == kSize) {
    rgba = image.rgba;
  } else {
    // Resized in linear light, as colours mix.
    stbir_resize_uint8_srgb(image.rgba.data(), image.width, image.height, 0, rgba.data(), kSize, kSize, 0, 4, 3, 0);
  }
  flip(rgba, kSize);
  return true;
}

void MaterialTextures::allocate(int capacity) {
  capacity_ = capacity;
  glBindTexture(GL_TEXTURE_2D_ARRAY, texture_);
  // Gives the same texture name new storage, so a handle got from texture() stays good while the
  // old layers' pixels are lost.
  glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_SRGB8_ALPHA8, kSize, kSize, capacity, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // One mip level a pixel: on software rasterisers the second level of
  // trilinear filtering costs a twentieth of a frame.
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  // Every layer that was there again (a bigger array starts blank).
  std::vector<uint8_t> rgba;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (size_t i = 0; i < sources_.size(); ++i) {
    std::string error;
    if (load(sources_[i], rgba, error))
      glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, static_cast<GLint>(i), kSize, kSize, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                      rgba.data());
  }
  glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
}

int MaterialTextures::layer(const std::string& source) {
  if (auto it = index_.find(source); it != index_.end()) return it->second;
  std::vector<uint8_t> rgba;
  std::string error;
  if (!load(source, rgba, error)) {
    if (log_) log_(error + "; drawn plain");
    // A failure is remembered too: later calls return -1 without decoding or logging again, and no
    // layer is used up.
    index_.emplace(source, -1);
    return -1;
  }
  const int layer = static_cast<int>(sources_.size());
  // Listed before the capacity check because allocate() uploads what sources_ holds. At capacity 8
  // the ninth source gets layer 8, so the array grows to 16 and the earlier eight are decoded
  // again with it.
  sources_.push_back(source);
  index_.emplace(source, layer);
  if (layer >= capacity_) {
    allocate(capacity_ * 2);  // uploads this one too
    return layer;
  }
  glBindTexture(GL_TEXTURE_2D_ARRAY, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, layer, kSize, kSize, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
  return layer;
}

}  // namespace bl::host
