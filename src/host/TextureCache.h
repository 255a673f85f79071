#pragma once
// The UI's GPU textures by source string, made on first use and kept for the life of
// the window: scenes come and go but share their patterns and PNGs, and a
// source string fully determines the image.
#include <functional>
#include <string>
#include <unordered_map>

#include "host/GlCommon.h"

namespace bl::host {

class FontAtlas;

class TextureCache {
 public:
  TextureCache(std::string contentRoot, const FontAtlas* font, std::function<void(const std::string&)> log);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The texture for `source`, repeating with mipmaps. A source that cannot
  // be made is logged once and drawn as plain white (its colour still
  // shows).
  GLuint get(const std::string& source);
  GLuint white() const { return white_; }

 private:
  std::string contentRoot_;
  const FontAtlas* font_;
  std::function<void(const std::string&)> log_;
  std::unordered_map<std::string, GLuint> textures_;
  GLuint white_ = 0;
};

// Uploads RGBA rows (top row first) so that v = 0 is the image's bottom.
GLuint uploadTexture(int width, int height, const uint8_t* rgba, bool mipmaps);

}  // namespace bl::host
