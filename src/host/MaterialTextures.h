#pragma once
// The 3D pass's textures: every material texture in one array of layers of
// kSize x kSize (resized on the way in), decoded from sRGB when sampled. One
// texture for all surfaces means pieces that differ only in their texture
// (and its placement, baked into their uvs) merge into one batch and one
// draw call. Layers are made on first use and kept for the window's life,
// like the UI's textures: scenes come and go but share their PNGs.
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/GlCommon.h"

namespace bl::host {

class FontAtlas;

class MaterialTextures {
 public:
  static constexpr int kSize = 256;

  MaterialTextures(std::string contentRoot, const FontAtlas* font, std::function<void(const std::string&)> log);
  ~MaterialTextures();
  MaterialTextures(const MaterialTextures&) = delete;
  MaterialTextures& operator=(const MaterialTextures&) = delete;

  // The layer showing `source` (a PNG under content/ or a generated
  // pattern); -1 when it cannot be made (logged once: the surface is drawn
  // in its colour alone).
  int layer(const std::string& source);
  // The array (repeating, mipmapped); always a valid texture.
  GLuint texture() const { return texture_; }
  int layers() const { return static_cast<int>(sources_.size()); }

 private:
  bool load(const std::string& source, std::vector<uint8_t>& rgba, std::string& error) const;
  void allocate(int capacity);

  std::string contentRoot_;
  const FontAtlas* font_;
  std::function<void(const std::string&)> log_;
  std::vector<std::string> sources_;            // by layer
  std::unordered_map<std::string, int> index_;  // source -> layer, -1 when it failed
  GLuint texture_ = 0;
  int capacity_ = 0;
};

}  // namespace bl::host
