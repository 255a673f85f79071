#pragma once
// A 3D model read from a glTF binary under content/models/: named nodes in a
// tree, triangle meshes split by material, and the materials. Everything is
// in the engine's axes (+X right, +Y up, +Z forward, left-handed; a
// triangle's cross(b - a, c - a) points into the solid) and colours in the
// sRGB convention of scene files; the reader converts. A model holds no GPU
// state: the host uploads what renderers draw. Scenes reach one as the asset
// of kind "model" named by its path; the parsed data is shared by every
// scene that uses the file.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Asset.h"
#include "platform/Math.h"
#include "platform/render/Material.h"

namespace bl {

struct ModelVertex {
  Vec3 position{0.f};
  Vec3 normal{0.f, 1.f, 0.f};
  Vec2 uv{0.f};     // v = 0 at the bottom of the image
  Vec4 color{1.f};  // baked ambient occlusion; multiplies the material colour
};

// One material's triangles of a mesh.
struct ModelPrimitive {
  std::vector<ModelVertex> vertices;
  std::vector<uint32_t> indices;  // three per triangle, each below vertices.size()
  int material = -1;              // index into ModelData::materials; -1 draws in the renderer's default
};

struct ModelNode {
  std::string name;
  Mat4 local{1.f};  // relative to the parent node
  int parent = -1;
  std::vector<int> children;
  int mesh = -1;  // index into ModelData::meshes, -1 for an empty node
};

// A primitive placed in the frame a renderer draws it in.
struct PlacedPrimitive {
  const ModelPrimitive* primitive;
  Mat4 transform;
};

class ModelData {
 public:
  std::string path;  // under content/, e.g. "models/cars/hatchback.glb"
  std::vector<ModelNode> nodes;
  std::vector<std::vector<ModelPrimitive>> meshes;
  std::vector<std::unique_ptr<Material>> materials;
  std::vector<std::unique_ptr<Texture>> textures;  // those the materials name
  std::vector<int> roots;                          // the default scene's top nodes

  // The first node of that name, or -1.
  int findNode(std::string_view name) const;
  // What a renderer showing `node` draws: the node's mesh and those of all
  // nodes below it, each in the node's own frame (the node's transform in
  // the file is left out: the renderer's object places it). `node` -1 is the
  // whole default scene, placed as the file places its top nodes.
  std::vector<PlacedPrimitive> placed(int node) const;
};

class Model : public Asset {
 public:
  static constexpr const char* kKind = "model";
  explicit Model(std::shared_ptr<const ModelData> data) : data_(std::move(data)) {}
  const char* kind() const override { return kKind; }
  const ModelData& data() const { return *data_; }
  const std::shared_ptr<const ModelData>& shared() const { return data_; }

 private:
  std::shared_ptr<const ModelData> data_;
};

}  // namespace bl
