/*
 * Turns source strings into GL textures: get looks in textures_, and on a miss has the pixels made
 * on the CPU and uploads them with mipmaps. white_, made in the constructor, stands in for
 * failures and is owned by the cache. The constructor, get and the destructor call GL, so the
 * context must be current for them.
 */
#include "host/TextureCache.h"

#include <vector>

#include "host/TexturePixels.h"

namespace bl::host {

GLuint uploadTexture(int width, int height, const uint8_t* rgba, bool mipmaps) {
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> flipped(row * height);
  // Output row y is read from row height - 1 - y: with 3 rows, row 0 takes row 2, since GL expects
  // the bottom row first.
  for (int y = 0; y < height; ++y)
    std::copy(rgba + row * (height - 1 - y), rgba + row * (height - y), flipped.begin() + row * y);
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  if (mipmaps) {
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  } else {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  }
  return id;
}

TextureCache::TextureCache(std::string contentRoot, const FontAtlas* font, std::function<void(const std::string&)> log)
    : contentRoot_(std::move(contentRoot)), font_(font), log_(std::move(log)) {
  const uint8_t white[4] = {255, 255, 255, 255};
  white_ = uploadTexture(1, 1, white, false);
}

TextureCache::~TextureCache() {
  // Failed sources share white_, so it is skipped here and deleted once below.
  for (auto& [source, id] : textures_)
    if (id != white_) glDeleteTextures(1, &id);
  glDeleteTextures(1, &white_);
}

GLuint TextureCache::get(const std::string& source) {
  if (auto it = textures_.find(source); it != textures_.end()) return it->second;
  std::string error;
  PixelImage image = makeTexturePixels(source, contentRoot_, font_, error);
  GLuint id = white_;
  if (image.empty()) {
    if (log_) log_(error + "; drawn plain");
  } else {
    id = uploadTexture(image.width, image.height, image.rgba.data(), true);
  }
  // Failures are stored too, so they are not retried.
  textures_.emplace(source, id);
  return id;
}

}  // namespace bl::host
