#pragma once
// The frame's instances: every piece drawn on its own this frame (moving
// cars, spinning coins, see-through panes, shadow casters) writes its
// InstanceData here; the array goes to the GPU in one upload, and each draw
// call reads a run of it. Pieces of one mesh and look in a row share one
// call. Capacity grows once and is kept, so a steady frame allocates
// nothing.
#include <cstdint>
#include <vector>

#include "host/GpuMesh.h"

namespace bl::host {

// One draw call of the 3D pass.
struct DrawCall {
  const GpuMesh* mesh = nullptr;
  uint32_t firstInstance = 0;
  uint32_t instances = 0;  // 0: a batch, drawn once with its built-in identity instance
  uint16_t look = 0;
  uint8_t variant = 0;
  bool front = true;     // false: flat pieces, drawn after the rest
  float distance = 0.f;  // from the eye, for the order
  // A run of the mesh's indices (a batch's chunks, a far piece's simpler
  // triangles); count 0: all of them.
  uint32_t firstIndex = 0, indexCount = 0;
  bool operator==(const DrawCall&) const = default;
};

class InstanceStream {
 public:
  InstanceStream() = default;
  ~InstanceStream();
  InstanceStream(const InstanceStream&) = delete;
  InstanceStream& operator=(const InstanceStream&) = delete;

  void clear() { data_.clear(); }
  uint32_t push(const InstanceData& instance) {
    data_.push_back(instance);
    return static_cast<uint32_t>(data_.size() - 1);
  }
  size_t size() const { return data_.size(); }
  const std::vector<InstanceData>& data() const { return data_; }
  // Sends the array to the GPU (before any draw of this frame reads it).
  void upload();
  // Binds `call`'s mesh with its instances and draws it.
  void draw(const DrawCall& call) const;

 private:
  std::vector<InstanceData> data_;
  GLuint buffer_ = 0;
  size_t capacity_ = 0;  // of the GPU buffer, in instances
};

class StaticBatcher;

// A piece waiting for its draw call: pieces of equal `key` in a row go out
// as one instanced call.
struct PendingPiece {
  uint64_t key = 0;
  const GpuMesh* mesh = nullptr;
  uint32_t track = 0, piece = 0;
  uint16_t look = 0;
  uint8_t variant = 0;
  bool front = true;
  float distance = 0.f;
  bool far = false;  // drawn with the mesh's far indices
};
// Sorts `pending` by key, writes the pieces' instances into `stream` and
// appends one call per run of equal keys (nearest distance of the run).
void emitPieces(std::vector<PendingPiece>& pending, const StaticBatcher& batcher, InstanceStream& stream,
                std::vector<DrawCall>& out);

// A buffer of one identity instance: what batches (already in world space)
// are drawn with.
class IdentityInstance {
 public:
  IdentityInstance() = default;
  ~IdentityInstance();
  IdentityInstance(const IdentityInstance&) = delete;
  IdentityInstance& operator=(const IdentityInstance&) = delete;
  void init();
  GLuint buffer() const { return buffer_; }

 private:
  GLuint buffer_ = 0;
};

}  // namespace bl::host
