#pragma once
// The drawable side of models: what a renderer shows of a model (one node
// and everything below it, or the whole default scene) merged into one mesh
// per material, on the CPU for the static batcher and in GPU buffers for
// drawing on its own (uploaded when first drawn so: still pieces, merged
// into batches, keep no buffers of their own), each with its simpler
// triangles for far away (simplifyForDistance). Made on first use and kept for the window's life, like
// textures: scenes come and go but share their car and prop models.
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "host/GpuMesh.h"
#include "host/MeshData.h"
#include "platform/render/Model.h"

namespace bl::host {

class ModelMeshes {
 public:
  struct Part {
    int material = -1;  // the model's material index; -1 for none
    MeshData mesh;      // in the renderer's frame
    GpuMesh gpu;
    Vec3 boundsMin{0.f}, boundsMax{0.f};
  };

  // The parts of `node` (-1: the whole model), uploaded on first call. The
  // references stay valid for this object's life.
  const std::vector<std::unique_ptr<Part>>& parts(const std::shared_ptr<const ModelData>& model, int node);
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::shared_ptr<const ModelData> keep;  // so the key's address is not reused
    std::vector<std::unique_ptr<Part>> parts;
  };
  std::map<std::pair<const ModelData*, int>, Entry> entries_;
};

// The CPU half of parts(): `node`'s primitives grouped by material (in the
// order each material first appears) and moved into the node's frame.
std::vector<std::pair<int, MeshData>> mergeModelNode(const ModelData& model, int node);

}  // namespace bl::host
