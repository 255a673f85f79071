#include "host/TextureCache.h"

#include <vector>

#include "host/TexturePixels.h"

namespace bl::host {

GLuint uploadTexture(int width, int height, const uint8_t* rgba, bool mipmaps, bool srgb) {
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> flipped(row * height);
  for (int y = 0; y < height; ++y)
    std::copy(rgba + row * (height - 1 - y), rgba + row * (height - y), flipped.begin() + row * y);
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               flipped.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  if (mipmaps) {
    glGenerateMipmap(GL_TEXTURE_2D);
    // The 3D pass reads one mip level a pixel: on software rasterisers the
    // second level of trilinear filtering costs a twentieth of a frame.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, srgb ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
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
  for (auto& table : textures_)
    for (auto& [source, id] : table)
      if (id != white_) glDeleteTextures(1, &id);
  glDeleteTextures(1, &white_);
}

GLuint TextureCache::get(const std::string& source, bool srgb) {
  auto& table = textures_[srgb ? 1 : 0];
  if (auto it = table.find(source); it != table.end()) return it->second;
  std::string error;
  PixelImage image = makeTexturePixels(source, contentRoot_, font_, error);
  GLuint id = white_;
  if (image.empty()) {
    // Logged once per source, whichever way it was asked for first.
    if (log_ && !textures_[srgb ? 0 : 1].count(source)) log_(error + "; drawn plain");
  } else {
    id = uploadTexture(image.width, image.height, image.rgba.data(), true, srgb);
  }
  table.emplace(source, id);
  return id;
}

}  // namespace bl::host
