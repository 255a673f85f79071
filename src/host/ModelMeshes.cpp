#include "host/ModelMeshes.h"

#include <algorithm>
#include <limits>

namespace bl::host {
namespace {

// How far a model's far triangles may stray from its surface, in the
// model's metres. They are drawn from 35 m on (SceneRenderer), where a
// pixel of a 720-row picture under a 60-degree view is 5.6 cm.
constexpr float kFarErrorMetres = 0.03f;

}  // namespace

std::vector<std::pair<int, MeshData>> mergeModelNode(const ModelData& model, int node) {
  std::vector<std::pair<int, MeshData>> out;
  for (const PlacedPrimitive& placed : model.placed(node)) {
    const ModelPrimitive& p = *placed.primitive;
    auto it = std::find_if(out.begin(), out.end(), [&](const auto& part) { return part.first == p.material; });
    if (it == out.end()) it = out.insert(out.end(), {p.material, MeshData{}});
    MeshData piece;
    piece.vertices.reserve(p.vertices.size());
    for (const ModelVertex& v : p.vertices) piece.vertices.push_back(Vertex{v.position, v.normal, v.uv, v.color});
    piece.indices = p.indices;
    it->second.append(piece, placed.transform, Vec4(1.f));
  }
  return out;
}

const std::vector<std::unique_ptr<ModelMeshes::Part>>& ModelMeshes::parts(const std::shared_ptr<const ModelData>& model,
                                                                          int node) {
  auto [it, isNew] = entries_.try_emplace({model.get(), node});
  if (!isNew) return it->second.parts;
  it->second.keep = model;
  for (auto& [material, mesh] : mergeModelNode(*model, node)) {
    auto part = std::make_unique<Part>();
    part->material = material;
    part->boundsMin = Vec3(std::numeric_limits<float>::max());
    part->boundsMax = Vec3(-std::numeric_limits<float>::max());
    for (const Vertex& v : mesh.vertices) {
      part->boundsMin = glm::min(part->boundsMin, v.position);
      part->boundsMax = glm::max(part->boundsMax, v.position);
    }
    simplifyForDistance(mesh, kFarErrorMetres);
    part->mesh = std::move(mesh);
    part->gpu.uploadOnUse(part->mesh);
    it->second.parts.push_back(std::move(part));
  }
  return it->second.parts;
}

}  // namespace bl::host
