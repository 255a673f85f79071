#pragma once
// GPU textures by source string, made on first use and kept for the life of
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

  // The texture for `source`, repeating with mipmaps. `srgb` decodes its
  // colours to linear light when sampled (materials of the 3D pass); the UI
  // reads them as they are. A source that cannot be made is logged once and
  // drawn as plain white (its material colour still shows).
  GLuint get(const std::string& source, bool srgb = false);
  GLuint white() const { return white_; }

 private:
  std::string contentRoot_;
  const FontAtlas* font_;
  std::function<void(const std::string&)> log_;
  std::unordered_map<std::string, GLuint> textures_[2];  // as stored, decoded from sRGB
  GLuint white_ = 0;
};

// Uploads RGBA rows (top row first) so that v = 0 is the image's bottom;
// `srgb` stores them as sRGB (GL_SRGB8_ALPHA8), decoded when sampled.
GLuint uploadTexture(int width, int height, const uint8_t* rgba, bool mipmaps, bool srgb = false);

}  // namespace bl::host
