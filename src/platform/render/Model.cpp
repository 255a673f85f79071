// Which of a model's meshes a renderer draws, and where.
#include "platform/render/Model.h"

namespace bl {

int ModelData::findNode(std::string_view name) const {
  for (size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].name == name) return static_cast<int>(i);
  return -1;
}

std::vector<PlacedPrimitive> ModelData::placed(int node) const {
  std::vector<PlacedPrimitive> out;
  // The reader refuses cycles and nodes with two parents, so this ends.
  auto visit = [&](auto& self, int at, const Mat4& frame) -> void {
    const ModelNode& n = nodes[static_cast<size_t>(at)];
    if (n.mesh >= 0)
      for (const ModelPrimitive& p : meshes[static_cast<size_t>(n.mesh)]) out.push_back({&p, frame});
    for (int child : n.children) self(self, child, frame * nodes[static_cast<size_t>(child)].local);
  };
  if (node >= 0 && node < static_cast<int>(nodes.size())) {
    visit(visit, node, Mat4(1.f));
  } else if (node < 0) {
    for (int root : roots) visit(visit, root, nodes[static_cast<size_t>(root)].local);
  }
  return out;
}

}  // namespace bl
