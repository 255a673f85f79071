/*
 * Gathers pending pieces into instanced draw calls and feeds those calls from one growing GL
 * buffer. emitPieces() adds instances to the stream and records each call's place in it, so
 * upload() has to run after it and before draw(). A call with zero instances is a batch, drawn
 * once with the instance attributes its mesh already has set.
 */
#include "host/InstanceStream.h"

#include <algorithm>

#include "host/StaticBatcher.h"

namespace bl::host {

// 34 floats: 16 for model, 4 tint, 9 normal, 4 uvTransform and 1 layer.
static_assert(sizeof(InstanceData) == 136, "InstanceData is read as tightly packed floats");

InstanceStream::~InstanceStream() {
  if (buffer_) glDeleteBuffers(1, &buffer_);
}

void InstanceStream::upload() {
  if (!buffer_) glGenBuffers(1, &buffer_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  if (data_.size() > capacity_) {
    // Half as much again is reserved, so 300 instances make room for 450 and small growth needs no
    // new allocation.
    capacity_ = std::max<size_t>(data_.size() + data_.size() / 2, 256);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(InstanceData)), nullptr, GL_DYNAMIC_DRAW);
  }
  if (!data_.empty())
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(data_.size() * sizeof(InstanceData)), data_.data());
}

void InstanceStream::draw(const DrawCall& call) const {
  // A batch draws once, with the identity instance bound to its mesh.
  if (call.instances == 0) call.mesh->bind();
  else call.mesh->bindInstances(buffer_, call.firstInstance * sizeof(InstanceData));
  const int copies = call.instances == 0 ? 1 : static_cast<int>(call.instances);
  if (call.indexCount) call.mesh->drawBound(copies, call.firstIndex, call.indexCount);
  else call.mesh->drawBound(copies);
}

void emitPieces(std::vector<PendingPiece>& pending, const StaticBatcher& batcher, InstanceStream& stream,
                std::vector<DrawCall>& out) {
  // Sorting puts equal keys side by side. A call takes its mesh, look and far choice from the
  // first piece of a run, so pieces with one key must agree on them.
  std::sort(pending.begin(), pending.end(), [](const PendingPiece& a, const PendingPiece& b) { return a.key < b.key; });
  for (size_t i = 0; i < pending.size();) {
    size_t end = i;
    DrawCall call{pending[i].mesh,
                  static_cast<uint32_t>(stream.size()),
                  0,
                  pending[i].look,
                  pending[i].variant,
                  pending[i].front,
                  pending[i].distance};
    if (pending[i].far) call.firstIndex = pending[i].mesh->farFirst(), call.indexCount = pending[i].mesh->farCount();
    for (; end < pending.size() && pending[end].key == pending[i].key; ++end) {
      const StaticBatcher::Track& t = batcher.tracks()[pending[end].track];
      const StaticBatcher::Piece& p = t.pieces[pending[end].piece];
      stream.push(InstanceData{t.world, p.color, t.normal, p.uvTransform, p.layer});
      call.distance = std::min(call.distance, pending[end].distance);
    }
    // Keys 5, 5, 9 on an empty stream give a call of 2 instances from 0 and one of 1 instance from
    // 2.
    call.instances = static_cast<uint32_t>(end - i);
    out.push_back(call);
    i = end;
  }
}

IdentityInstance::~IdentityInstance() {
  if (buffer_) glDeleteBuffers(1, &buffer_);
}

void IdentityInstance::init() {
  // The member defaults serve as the data: identity matrices, white tint, unchanged uv and layer
  // 0.
  InstanceData identity;
  glGenBuffers(1, &buffer_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(InstanceData), &identity, GL_STATIC_DRAW);
}

}  // namespace bl::host
