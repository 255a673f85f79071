#pragma once
// A mesh in GPU buffers: one vertex array with the Vertex layout of
// MeshData (location 0 position, 1 normal, 2 uv, 3 colour) and 32-bit indices.
#include "host/GlCommon.h"
#include "host/MeshData.h"

namespace bl::host {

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
  // Binds the vertex array and issues one counted draw call.
  void draw() const;
  int indexCount() const { return indexCount_; }

 private:
  void release();
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  int indexCount_ = 0;
};

}  // namespace bl::host
