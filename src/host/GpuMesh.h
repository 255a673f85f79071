#pragma once
// A mesh in GPU buffers: one vertex array with the Vertex layout of
// MeshData (location 0 position, 1 normal, 2 uv, 3 colour, 12 texture
// layer) and 32-bit indices (the far ones, MeshData::farIndices, after
// the rest in the same buffer), drawn as instances: locations 4-7 the model
// matrix, 8 the tint, 9-11 the normal matrix, 13 the uv placement and 14
// the texture layer of each instance (InstanceData), read from an instance
// buffer the caller points it at.
#include <cstddef>

#include "host/GlCommon.h"
#include "host/MeshData.h"

namespace bl::host {

// One copy of a mesh: where it stands and how it is tinted.
struct InstanceData {
  Mat4 model{1.f};
  Vec4 tint{1.f};                        // linear colour; multiplies the vertex colours
  glm::mat3 normal{1.f};                 // inverse transpose of the model's 3x3
  Vec4 uvTransform{1.f, 1.f, 0.f, 0.f};  // xy scale, zw offset
  float layer = 0.f;                     // of the material textures
};

class GpuMesh {
 public:
  GpuMesh() = default;
  ~GpuMesh();
  GpuMesh(GpuMesh&& other) noexcept;
  GpuMesh& operator=(GpuMesh&& other) noexcept;
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  // Replaces the buffers' contents (allocating them on first use).
  void upload(const MeshData& mesh);
  // The same, deferred to the first bind: `mesh` must outlive this. A
  // model's pieces that are only ever merged into batches then take no GPU
  // memory of their own.
  void uploadOnUse(const MeshData& mesh);
  // Binds the vertex array with its instances read from `buffer` at
  // `byteOffset` onwards (an InstanceData array).
  void bindInstances(GLuint buffer, size_t byteOffset) const;
  // Binds the vertex array as last set up by bindInstances.
  void bind() const;
  // One counted call of `instances` copies (the vertex array bound), of all
  // the indices or of `count` of them from `first` on.
  void drawBound(int instances = 1) const;
  void drawBound(int instances, uint32_t first, uint32_t count) const;
  // Binds and draws once, for programs that read no instance attributes.
  void draw() const;
  int indexCount() const { return indexCount_; }
  // The run of indices to draw the mesh far away: its far indices, or all
  // of them when it has none.
  uint32_t farFirst() const { return farCount_ ? static_cast<uint32_t>(indexCount_) : 0u; }
  uint32_t farCount() const { return farCount_ ? static_cast<uint32_t>(farCount_) : static_cast<uint32_t>(indexCount_); }
  int vertexCount() const { return vertexCount_; }
  bool empty() const { return indexCount_ == 0; }

 private:
  void release();
  void uploadPending() const;
  mutable const MeshData* pending_ = nullptr;
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  int indexCount_ = 0;
  int farCount_ = 0;
  int vertexCount_ = 0;
};

}  // namespace bl::host
