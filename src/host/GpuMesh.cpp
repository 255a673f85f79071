/*
 * Keeps a mesh's vertices and indices in GL buffers behind one vertex array and draws from it.
 * Data goes up at once through upload(), or waits as a pointer in pending_ until a bind or draw()
 * sends it. Before drawBound(), a caller binds the array with bindInstances() or bind(); draw()
 * does its own binding. The object owns its three GL names, so moving hands them over and
 * destruction deletes them.
 */
#include "host/GpuMesh.h"

#include <utility>

namespace bl::host {

GpuMesh::~GpuMesh() { release(); }

GpuMesh::GpuMesh(GpuMesh&& other) noexcept { *this = std::move(other); }

GpuMesh& GpuMesh::operator=(GpuMesh&& other) noexcept {
  if (this != &other) {
    // Freed first, so the swaps hand other zeros and its destructor deletes nothing.
    release();
    std::swap(vao_, other.vao_);
    std::swap(vbo_, other.vbo_);
    std::swap(ibo_, other.ibo_);
    std::swap(indexCount_, other.indexCount_);
    std::swap(farCount_, other.farCount_);
    std::swap(vertexCount_, other.vertexCount_);
    std::swap(pending_, other.pending_);
  }
  return *this;
}

void GpuMesh::release() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
  vao_ = vbo_ = ibo_ = 0;
  indexCount_ = farCount_ = vertexCount_ = 0;
  pending_ = nullptr;
}

// The counts are set straight away, so empty(), farFirst() and the rest answer before any GPU
// memory exists.
void GpuMesh::uploadOnUse(const MeshData& mesh) {
  pending_ = &mesh;
  indexCount_ = static_cast<int>(mesh.indices.size());
  farCount_ = static_cast<int>(mesh.farIndices.size());
  vertexCount_ = static_cast<int>(mesh.vertices.size());
}

void GpuMesh::uploadPending() const {
  if (!pending_) return;
  const MeshData& mesh = *pending_;
  pending_ = nullptr;
  const_cast<GpuMesh*>(this)->upload(mesh);
}

namespace {
const void* at(size_t offset) { return reinterpret_cast<const void*>(offset); }
}  // namespace

void GpuMesh::upload(const MeshData& mesh) {
  pending_ = nullptr;
  if (!vao_) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, color)));
    glEnableVertexAttribArray(12);
    glVertexAttribPointer(12, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, layer)));
  } else {
    glBindVertexArray(vao_);
    // The vertex array remembers its index buffer but not this binding; without it the vertices
    // would go into whichever buffer was bound last, such as the instances.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  }
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)), mesh.vertices.data(),
               GL_STATIC_DRAW);
  const size_t full = mesh.indices.size() * sizeof(uint32_t), far = mesh.farIndices.size() * sizeof(uint32_t);
  // With far indices the buffer is sized first and filled in two parts: 300 indices and 60 far
  // ones take 1440 bytes, the far run starting at byte 1200, which is index 300, as farFirst()
  // reports.
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(full + far), far ? nullptr : mesh.indices.data(),
               GL_STATIC_DRAW);
  if (far) {
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(full), mesh.indices.data());
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(full), static_cast<GLsizeiptr>(far),
                    mesh.farIndices.data());
  }
  indexCount_ = static_cast<int>(mesh.indices.size());
  farCount_ = static_cast<int>(mesh.farIndices.size());
  vertexCount_ = static_cast<int>(mesh.vertices.size());
  glBindVertexArray(0);
}

// The first instance is chosen through the attribute offsets, as ES 3.0 has no draw call that
// takes a base instance. The pointers stay in the vertex array, so a later bind() reuses them.
void GpuMesh::bindInstances(GLuint buffer, size_t byteOffset) const {
  // Comes before the binding below, since upload() ends with no vertex array bound.
  uploadPending();
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
  // A matrix attribute takes one location per column, so model column 2 goes to location 6, 32
  // bytes into the instance.
  for (GLuint column = 0; column < 4; ++column) {
    glEnableVertexAttribArray(4 + column);
    glVertexAttribPointer(4 + column, 4, GL_FLOAT, GL_FALSE, stride,
                          at(byteOffset + offsetof(InstanceData, model) + column * sizeof(Vec4)));
    glVertexAttribDivisor(4 + column, 1);
  }
  glEnableVertexAttribArray(8);
  glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, at(byteOffset + offsetof(InstanceData, tint)));
  glVertexAttribDivisor(8, 1);
  for (GLuint column = 0; column < 3; ++column) {
    glEnableVertexAttribArray(9 + column);
    glVertexAttribPointer(9 + column, 3, GL_FLOAT, GL_FALSE, stride,
                          at(byteOffset + offsetof(InstanceData, normal) + column * sizeof(Vec3)));
    glVertexAttribDivisor(9 + column, 1);
  }
  glEnableVertexAttribArray(13);
  glVertexAttribPointer(13, 4, GL_FLOAT, GL_FALSE, stride, at(byteOffset + offsetof(InstanceData, uvTransform)));
  glVertexAttribDivisor(13, 1);
  glEnableVertexAttribArray(14);
  glVertexAttribPointer(14, 1, GL_FLOAT, GL_FALSE, stride, at(byteOffset + offsetof(InstanceData, layer)));
  glVertexAttribDivisor(14, 1);
}

void GpuMesh::bind() const {
  uploadPending();
  glBindVertexArray(vao_);
}

void GpuMesh::draw() const {
  uploadPending();
  glBindVertexArray(vao_);
  drawIndexed(GL_TRIANGLES, indexCount_);
}

void GpuMesh::drawBound(int instances) const { drawIndexedInstanced(GL_TRIANGLES, indexCount_, instances); }

// Here first counts indices, not bytes, from the start of the shared buffer, so farFirst() and
// farCount() can be passed as they are.
void GpuMesh::drawBound(int instances, uint32_t first, uint32_t count) const {
  drawIndexedInstanced(GL_TRIANGLES, static_cast<int>(count), instances, first);
}

}  // namespace bl::host
