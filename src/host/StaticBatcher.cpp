/*
 * Follows renderers from frame to frame and merges those at rest into shared GPU buffers. update()
 * drives it: track() finds or creates a renderer's record, its pieces are refreshed, setStatic()
 * and place() move them in or out of the still set and the batches, and the batches touched are
 * rebuilt at the end. Tracks, batches and members refer to one another by index, so slots are
 * reused or kept but not shifted. The change bounds describe the latest update alone.
 */
#include "host/StaticBatcher.h"

#include <algorithm>
#include <cmath>

#include "platform/Object.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/RenderModel.h"
#include "platform/render/Renderer.h"

namespace bl::host {

namespace {

// The ground cell a coordinate falls in, along x or z.
int cellOf(float v) { return static_cast<int>(std::floor(v / StaticBatcher::kCellSize)); }

// Moved by the physics engine: a dynamic body on the object or above it.
bool underPhysics(const Object& object) {
  // The walk includes the parents because a dynamic body on an ancestor carries this object along
  // with it.
  for (const Object* o = &object; o; o = o->parent())
    if (auto* body = o->getComponent<Rigidbody>(); body && body->enabled() && !body->isKinematic()) return true;
  return false;
}

// Ground-like: low (markings, kerbs' tops), or a slab far wider than it is
// tall (the ground itself, a car park's floor). Nothing stands in its
// shadow, so it only receives.
bool isFlat(const Bounds& b) {
  float height = b.max.y - b.min.y;
  float narrowest = std::min(b.max.x - b.min.x, b.max.z - b.min.z);
  // A 40 by 40 slab 1.5 high is flat (30 < 40); at a height of 2 it is not (40 < 40 fails) and
  // casts a shadow.
  return height < 0.25f || height * 20.f < narrowest;
}

// What a piece draws with, read from its material.
void takeLook(StaticBatcher::Piece& p, const Material* material, LookTable& looks) {
  // Remembers the material as it is now, so that update() can tell later whether it changed.
  p.seen.take(material);
  p.look = looks.of(material);
  p.color = LookTable::colorOf(material);
  p.uvTransform = LookTable::uvTransformOf(material);
  p.layer = static_cast<float>(std::max(looks.layerOf(material), 0));
  // Reads the look assigned above, so it has to come after it.
  p.blend = looks[p.look].alpha == AlphaMode::Blend;
}

}  // namespace

Bounds transformBounds(const Mat4& world, const Vec3& localMin, const Vec3& localMax) {
  // Centre and half extents through the absolute linear part.
  Vec3 centre = Vec3(world * Vec4((localMin + localMax) * 0.5f, 1.f));
  Vec3 half = (localMax - localMin) * 0.5f;
  Vec3 extent(0.f);
  // Taking absolute values adds up the reach of each local axis whatever its sign. A unit cube
  // turned 45 degrees about y gets 0.354 + 0.354 = 0.707 as its half width in x.
  for (int axis = 0; axis < 3; ++axis) extent += glm::abs(Vec3(world[axis])) * half[axis];
  Bounds b;
  b.min = centre - extent;
  b.max = centre + extent;
  return b;
}

// A conservative test: a box outside the view but not wholly beyond a single plane still counts as
// visible. An empty box is turned away first, as its inverted limits are not real corners.
bool boxVisible(const Mat4& viewProjection, const Bounds& box) {
  if (box.empty()) return false;
  Vec4 corners[8];
  for (int i = 0; i < 8; ++i)
    corners[i] = viewProjection *
                 Vec4(i & 1 ? box.max.x : box.min.x, i & 2 ? box.max.y : box.min.y, i & 4 ? box.max.z : box.min.z, 1.f);
  for (int axis = 0; axis < 3; ++axis)
    for (float side : {-1.f, 1.f}) {
      bool allOut = true;
      // Compares with w instead of dividing by it, which keeps the test meaningful for corners
      // behind the eye, where w is negative.
      for (const Vec4& c : corners) allOut = allOut && side * c[axis] > c.w;
      if (allOut) return false;
    }
  return true;
}

// Returns the renderer's record, creating it on first sight. The reference points into tracks_, so
// it holds only until the next call that may grow that vector.
StaticBatcher::Track& StaticBatcher::track(const Renderer& renderer, PieceResolver& resolver, LookTable& looks) {
  if (auto it = index_.find(&renderer); it != index_.end()) {
    Track& known = tracks_[it->second];
    // The address alone does not identify a renderer; the life token must match too.
    if (known.token.get() == renderer.lifeToken().get()) return known;
    drop(it->second);  // another renderer at the address of a dead one
  }
  uint32_t index;
  if (freeTracks_.empty()) {
    index = static_cast<uint32_t>(tracks_.size());
    tracks_.emplace_back();
  } else {
    index = freeTracks_.back();
    freeTracks_.pop_back();
  }
  Track& t = tracks_[index];
  // Starting from a blank record leaves seenFrame at 0, which is how update() recognises a new
  // track.
  t = Track{};
  t.renderer = &renderer;
  t.token = renderer.lifeToken();
  t.live = true;
  const Object& object = renderer.object();
  t.version = object.transformVersion();
  t.world = object.localToWorld();
  // The inverse transpose keeps normals perpendicular to their surface under uneven scaling.
  t.normal = glm::transpose(glm::inverse(glm::mat3(t.world)));
  t.underPhysics = underPhysics(object);
  shapes_.clear();
  // When the resolver adds no shapes the track simply has no pieces. It is still indexed, so the
  // renderer is not resolved again each frame.
  resolver.resolve(renderer, shapes_);
  for (const PieceShape& shape : shapes_) {
    Piece p;
    p.shape = shape;
    // The renderer's own material, when it has one, overrides the model's; update() makes the same
    // choice and the two must agree.
    const Material* material = renderer.drawnMaterial() ? renderer.drawnMaterial() : shape.material;
    takeLook(p, material, looks);
    p.bounds = transformBounds(t.world, shape.localMin, shape.localMax);
    p.flat = isFlat(p.bounds);
    t.pieces.push_back(p);
  }
  index_.emplace(&renderer, index);
  return t;
}

// Packs what a batch's members share: look in bits 0 to 15, flat in bit 16, cell x from bit 24 and
// cell z from bit 40. The cell is that of the centre of the piece, however far the piece reaches.
uint64_t StaticBatcher::keyOf(const Piece& piece) {
  Vec3 origin = piece.bounds.centre();
  auto cell = [](float v) {
    // Going through 16 bits keeps a negative cell inside its field: x = -10 is cell -1, stored as
    // 0xFFFF. Cell numbers must fit an int16_t.
    return static_cast<uint64_t>(static_cast<uint16_t>(static_cast<int16_t>(std::floor(v / kCellSize))));
  };
  return static_cast<uint64_t>(piece.look) | (static_cast<uint64_t>(piece.flat) << 16) | (cell(origin.x) << 24) |
         (cell(origin.z) << 40);
}

// Removes in constant time by moving the last member into the vacated slot and telling that
// member's piece its new place. It also works when the piece is itself the last one. The piece
// must be in a batch.
void StaticBatcher::leave(Piece& piece) {
  Batch& batch = batches_[static_cast<size_t>(piece.batch)];
  Member moved = batch.members.back();
  batch.members[piece.slot] = moved;
  tracks_[moved.track].pieces[moved.piece].slot = piece.slot;
  batch.members.pop_back();
  batch.dirty = true;
  piece.batch = -1;
}

void StaticBatcher::place(uint32_t trackIndex, uint32_t pieceIndex, bool wantBatch) {
  Piece& piece = tracks_[trackIndex].pieces[pieceIndex];
  if (!wantBatch) {
    if (piece.batch >= 0) leave(piece);
    return;
  }
  uint64_t key = keyOf(piece);
  // Already in the right batch: returning without marking it dirty is what spares settled scenes
  // any rebuild.
  if (piece.batch >= 0 && batches_[static_cast<size_t>(piece.batch)].key == key) return;
  if (piece.batch >= 0) leave(piece);
  // The value is the position the new batch is about to take. Batches stay in the vector even when
  // emptied, until clear(), so these positions remain valid.
  auto [it, isNew] = batchIndex_.try_emplace(key, static_cast<uint32_t>(batches_.size()));
  if (isNew) {
    batches_.emplace_back();
    batches_.back().key = key;
    batches_.back().look = piece.look;
    batches_.back().flat = piece.flat;
  }
  Batch& batch = batches_[it->second];
  piece.batch = static_cast<int32_t>(it->second);
  piece.slot = static_cast<uint32_t>(batch.members.size());
  batch.members.push_back(Member{trackIndex, pieceIndex});
  batch.dirty = true;
}

// Records the piece's current bounds and flatness as changed, so on leaving it must be called
// before either is updated; otherwise the old place would not be redrawn.
void StaticBatcher::setStatic(Piece& piece, bool still) {
  if (piece.inStatic == still) return;
  piece.inStatic = still;
  (piece.flat ? receiverChanges_ : casterChanges_).add(piece.bounds);
}

void StaticBatcher::drop(uint32_t trackIndex) {
  Track& t = tracks_[trackIndex];
  for (Piece& p : t.pieces) {
    // Leaving needs the piece's slot and batch, so it happens before the track is blanked below.
    if (p.batch >= 0) leave(p);
    setStatic(p, false);
  }
  index_.erase(t.renderer);
  t = Track{};
  freeTracks_.push_back(trackIndex);
}

void StaticBatcher::update(const RenderModel& model, PieceResolver& resolver, LookTable& looks, GLuint identity) {
  // Counting starts at 1, so a seenFrame of 0 cannot be mistaken for the current frame.
  ++frame_;
  casterChanges_ = Bounds{};
  receiverChanges_ = Bounds{};
  for (const Renderer* renderer : model.renderers()) {
    // A skipped renderer keeps an old seenFrame and is therefore dropped further down, just like
    // one that is gone.
    if (!renderer->isActiveAndEnabled()) continue;
    Track& t = track(*renderer, resolver, looks);
    const uint32_t trackIndex = static_cast<uint32_t>(&t - tracks_.data());
    bool fresh = t.seenFrame == 0;
    t.seenFrame = frame_;
    const Object& object = renderer->object();
    // The physics state is read again only here, when the transform has changed.
    if (uint64_t version = object.transformVersion(); version != t.version) {
      t.version = version;
      t.world = object.localToWorld();
      t.normal = glm::transpose(glm::inverse(glm::mat3(t.world)));
      t.everMoved = true;
      t.movedFrame = frame_;
      t.underPhysics = underPhysics(object);
      for (Piece& p : t.pieces) {
        setStatic(p, false);  // its old place leaves the still set
        p.bounds = transformBounds(t.world, p.shape.localMin, p.shape.localMax);
        p.flat = isFlat(p.bounds);
      }
    }
    const Material* drawn = renderer->drawnMaterial();
    for (Piece& p : t.pieces) {
      const Material* material = drawn ? drawn : p.shape.material;
      if (p.seen.same(material)) continue;
      takeLook(p, material, looks);
      if (!fresh) {
        t.everChanged = true;
        t.changedFrame = frame_;
      }
    }
    // A renderer that has not moved since it was first seen counts as still at once, so a freshly
    // loaded level is batched on its first update. One that last moved in frame 100 is still again
    // in frame 130.
    bool still = t.geometryStill(frame_);
    bool lookSettled = !t.everChanged || frame_ - t.changedFrame >= kSettleFrames;
    for (uint32_t i = 0; i < t.pieces.size(); ++i) {
      Piece& p = t.pieces[i];
      // The still set depends on geometry alone: a change of material takes a piece out of its
      // batch but not out of the shadow maps, unless it becomes see-through.
      setStatic(p, still && !p.blend);
      place(trackIndex, i, still && lookSettled && !p.blend);
    }
  }
  for (uint32_t i = 0; i < tracks_.size(); ++i)
    if (tracks_[i].live && tracks_[i].seenFrame != frame_) drop(i);
  // Rebuilding comes last, after all joins and leaves, so each batch is rebuilt at most once per
  // update.
  for (Batch& batch : batches_)
    if (batch.dirty) rebuild(batch, identity);
}

void StaticBatcher::rebuild(Batch& batch, GLuint identity) {
  batch.dirty = false;
  merged_.vertices.clear();
  merged_.indices.clear();
  merged_.farIndices.clear();
  for (const Member& m : batch.members) {
    const Track& t = tracks_[m.track];
    const Piece& p = t.pieces[m.piece];
    merged_.append(*p.shape.mesh, t.world, p.color, p.uvTransform, p.layer);
  }
  batch.bounds = Bounds{};
  for (const Vertex& v : merged_.vertices) batch.bounds.add(v.position);
  // One chunk unless the batch spans several cells; then each triangle goes
  // to the cell of its middle. The cells' triangles lie one after another
  // in the batch's buffer (a chunk is a run of its indices), and a vertex is
  // shared by the triangles of its cell as it was in the model.
  const int x0 = cellOf(batch.bounds.min.x), z0 = cellOf(batch.bounds.min.z);
  const int columns = batch.bounds.empty() ? 1 : cellOf(batch.bounds.max.x) - x0 + 1;
  const int rows = batch.bounds.empty() ? 1 : cellOf(batch.bounds.max.z) - z0 + 1;
  // Up to two cells each way stay one chunk, as pieces are grouped by their centre and often reach
  // over an edge. Bounds of -10 to 70 in x cover cells -1 to 2, which makes 4 columns.
  const size_t cells =
      merged_.vertices.empty() || (columns <= 2 && rows <= 2) ? 1 : static_cast<size_t>(columns * rows);
  batch.chunks.assign(cells, Chunk{});
  if (cells == 1) {
    batch.chunks[0].indexCount = static_cast<uint32_t>(merged_.indices.size());
    batch.chunks[0].farIndexCount = static_cast<uint32_t>(merged_.farIndices.size());
    batch.chunks[0].bounds = batch.bounds;
    batch.mesh.upload(merged_);
  } else {
    // The triangles in cell order, then each cell's vertices copied once
    // per cell that uses them, its far triangles' too.
    const bool far = !merged_.farIndices.empty();
    sortByCell(merged_.indices, x0, z0, columns, rows, byCell_, cellStart_);
    if (far) sortByCell(merged_.farIndices, x0, z0, columns, rows, farByCell_, farCellStart_);
    // Holds the last cell each vertex was copied for; UINT32_MAX means none yet.
    vertexCell_.assign(merged_.vertices.size(), UINT32_MAX);
    vertexIndex_.resize(merged_.vertices.size());
    cut_.vertices.clear();
    cut_.indices.clear();
    cut_.farIndices.clear();
    for (size_t c = 0; c < cells; ++c) {
      Chunk& chunk = batch.chunks[c];
      auto copy = [&](const std::vector<uint32_t>& from, const std::vector<uint32_t>& byCell,
                      const std::vector<uint32_t>& start, std::vector<uint32_t>& to) {
        for (uint32_t k = start[c]; k < start[c + 1]; ++k)
          for (int corner = 0; corner < 3; ++corner) {
            const uint32_t v = from[static_cast<size_t>(byCell[k]) * 3 + static_cast<size_t>(corner)];
            // Cells are handled one at a time, so one entry per vertex is enough to spot a repeat.
            // The far pass of the same cell finds the entries left by the full pass and shares
            // those copies.
            if (vertexCell_[v] != c) {
              vertexCell_[v] = static_cast<uint32_t>(c);
              vertexIndex_[v] = static_cast<uint32_t>(cut_.vertices.size());
              cut_.vertices.push_back(merged_.vertices[v]);
              chunk.bounds.add(merged_.vertices[v].position);
            }
            to.push_back(vertexIndex_[v]);
          }
      };
      chunk.firstIndex = static_cast<uint32_t>(cut_.indices.size());
      copy(merged_.indices, byCell_, cellStart_, cut_.indices);
      chunk.indexCount = static_cast<uint32_t>(cut_.indices.size()) - chunk.firstIndex;
      if (!far) continue;
      chunk.farFirstIndex = static_cast<uint32_t>(cut_.farIndices.size());
      copy(merged_.farIndices, farByCell_, farCellStart_, cut_.farIndices);
      chunk.farIndexCount = static_cast<uint32_t>(cut_.farIndices.size()) - chunk.farFirstIndex;
    }
    batch.mesh.upload(cut_);
  }
  // The far runs follow all the full ones in the mesh's index buffer.
  for (Chunk& chunk : batch.chunks) {
    // Without far indices the far run repeats the full one. Otherwise the run, so far counted from
    // the first far index, is shifted: with farFirst() at 900, a run at 30 starts at 930.
    if (batch.mesh.farFirst() == 0) chunk.farFirstIndex = chunk.firstIndex, chunk.farIndexCount = chunk.indexCount;
    else chunk.farFirstIndex += batch.mesh.farFirst();
  }
  batch.mesh.bindInstances(identity, 0);
  // A vertex array left bound would pick up later index buffer binds.
  glBindVertexArray(0);
  ++rebuilds_;
}

void StaticBatcher::sortByCell(const std::vector<uint32_t>& indices, int x0, int z0, int columns, int rows,
                               std::vector<uint32_t>& byCell, std::vector<uint32_t>& start) {
  // Each triangle goes to the cell of its middle; a counting sort.
  const size_t cells = static_cast<size_t>(columns * rows), triangles = indices.size() / 3;
  triangleCell_.resize(triangles);
  start.assign(cells + 1, 0);
  for (size_t t = 0; t < triangles; ++t) {
    const uint32_t* tri = &indices[t * 3];
    Vec3 middle =
        (merged_.vertices[tri[0]].position + merged_.vertices[tri[1]].position + merged_.vertices[tri[2]].position) /
        3.f;
    // The clamp catches a middle that rounding puts just outside the grid.
    int cx = std::clamp(cellOf(middle.x) - x0, 0, columns - 1), cz = std::clamp(cellOf(middle.z) - z0, 0, rows - 1);
    triangleCell_[t] = static_cast<uint32_t>(cz * columns + cx);
    // Counting one place further on lets the running sum yield starts directly: counts 2, 0, 1
    // become 0, 2, 2, 3, and the empty cell 1 runs from 2 to 2.
    ++start[triangleCell_[t] + 1];
  }
  for (size_t c = 0; c < cells; ++c) start[c + 1] += start[c];
  byCell.resize(triangles);
  // A copy of the starts serves as write positions, leaving `start` intact for the caller.
  // Triangles keep their original order within a cell.
  fill_.assign(start.begin(), start.end() - 1);
  for (size_t t = 0; t < triangles; ++t) byCell[fill_[triangleCell_[t]]++] = static_cast<uint32_t>(t);
}

// The maps and the free list hold indices into the vectors, so all are emptied together. The frame
// and rebuild counters run on.
void StaticBatcher::clear() {
  merged_ = MeshData{};
  cut_ = MeshData{};
  tracks_.clear();
  freeTracks_.clear();
  index_.clear();
  batches_.clear();
  batchIndex_.clear();
  casterChanges_ = Bounds{};
  receiverChanges_ = Bounds{};
}

// Walks every piece on each call. Freed tracks have no pieces and need no check of their own.
Bounds StaticBatcher::stillCasters() const {
  Bounds b;
  for (const Track& t : tracks_)
    for (const Piece& p : t.pieces)
      if (p.inStatic && !p.flat) b.add(p.bounds);
  return b;
}

Bounds StaticBatcher::stillReceivers() const {
  Bounds b;
  for (const Track& t : tracks_)
    for (const Piece& p : t.pieces)
      if (p.inStatic && p.flat) b.add(p.bounds);
  return b;
}

Bounds StaticBatcher::stillEverything() const {
  Bounds b;
  for (const Track& t : tracks_)
    for (const Piece& p : t.pieces)
      if (p.inStatic) b.add(p.bounds);
  return b;
}

}  // namespace bl::host
