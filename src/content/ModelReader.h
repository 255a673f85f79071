#pragma once
// Reads a glTF 2.0 binary (.glb) into a ModelData: nodes, triangle meshes
// (positions, normals, first UV set, COLOR_0 as baked ambient occlusion,
// indices) and materials mapped onto the engine's Material. The file's
// right-handed axes become the engine's left-handed ones (x mirrored), its
// linear colours the sRGB convention of scene files, its top-down UVs
// bottom-up. Textures are PNG files under content/ named by the image's
// uri, relative to the model; images packed inside the file are refused
// (tools/art/ writes them beside the models). Everything is checked: a
// truncated, malformed or oversized file is refused with the reason, never
// read out of bounds.
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/Model.h"

namespace bl {

class ModelReader {
 public:
  // A model drawn on a phone has a few thousand vertices; these bound what
  // a hostile file can make the reader allocate.
  static constexpr size_t kMaxVertices = 1u << 20;
  static constexpr size_t kMaxIndices = 3u << 20;
  static constexpr int kMaxNodeDepth = 64;

  // `path` is the file's place under content/ ("models/cars/hatchback.glb"):
  // texture uris are resolved against its folder. Null with the reason in
  // `error` when the bytes are not a model the game can draw.
  static std::shared_ptr<ModelData> read(std::string_view bytes, const std::string& path, std::string& error);
};

}  // namespace bl
