#pragma once
// Keeps track of every renderer across frames and keeps a level's draw
// calls few. Renderers that hold still are merged, per look and per square
// cell of the ground (kCellSize), into one buffer drawn with one call; a
// cell's batch out of view is skipped whole. A piece wider than a cell (a
// town's street of houses made as one model) is cut up by cell as it is
// merged, so what is behind the eye is skipped there too. Batches live from frame to
// frame and are rebuilt only when a member joins or leaves: a renderer that
// moves or changes its material leaves its batch at once and is drawn on
// its own (instanced with its look-alikes) until it has held still for
// kSettleFrames; bodies moved by physics are never batched. No frame
// allocates or compares strings once the scene has settled.
//
// The batcher also tells the shadows what they depend on: which pieces are
// still (the static shadow map and the ground light map hold those, and
// are redrawn only where that set changed) and which move.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "host/GpuMesh.h"
#include "host/MeshData.h"
#include "host/SceneLooks.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace bl {
class Renderer;
class RenderModel;
}  // namespace bl

namespace bl::host {

// An axis-aligned box in world space; empty until something is added.
struct Bounds {
  Vec3 min{1e30f}, max{-1e30f};
  bool empty() const { return min.x > max.x; }
  void add(const Vec3& p) { min = glm::min(min, p), max = glm::max(max, p); }
  void add(const Bounds& b) {
    if (!b.empty()) min = glm::min(min, b.min), max = glm::max(max, b.max);
  }
  Vec3 centre() const { return (min + max) * 0.5f; }
};
// The world box of a local box under `world`.
Bounds transformBounds(const Mat4& world, const Vec3& localMin, const Vec3& localMax);
// Whether a world box can show through `viewProjection`: false only when
// all eight corners lie beyond one clip plane.
bool boxVisible(const Mat4& viewProjection, const Bounds& box);

// What a renderer shows: one piece per mesh and material (a primitive is
// one piece; a model node one per material of it).
struct PieceShape {
  const MeshData* mesh = nullptr;  // for merging into batches
  const GpuMesh* gpu = nullptr;    // for drawing on its own
  Vec3 localMin{-0.5f}, localMax{0.5f};
  const Material* material = nullptr;  // the model's own; null: the renderer's
};

// Finds the pieces of a renderer (primitives, model nodes); false when it
// shows nothing (an unknown mesh: logged by the resolver).
class PieceResolver {
 public:
  virtual ~PieceResolver() = default;
  virtual bool resolve(const Renderer& renderer, std::vector<PieceShape>& out) = 0;
};

class StaticBatcher {
 public:
  // Frames a renderer must hold still before it joins a batch again.
  static constexpr int kSettleFrames = 30;
  // Side of a batching cell, metres.
  static constexpr float kCellSize = 32.f;

  struct Piece {
    PieceShape shape;
    MaterialSeen seen;
    uint16_t look = 0;
    Vec4 color{1.f};                       // linear
    Vec4 uvTransform{1.f, 1.f, 0.f, 0.f};  // of its texture: xy scale, zw offset
    float layer = 0.f;                     // of the material textures
    bool blend = false;                    // see-through: sorted and drawn after the opaque pass
    // Flat pieces (ground, roads, markings: low, or wide and thin like a
    // slab) only receive shadows; they read them from the ground light map.
    bool flat = false;
    Bounds bounds;          // in the world
    int32_t batch = -1;     // the batch holding it, or -1
    uint32_t slot = 0;      // its place in that batch's member list
    bool inStatic = false;  // held by the static shadow map / light map
  };
  struct Track {
    const Renderer* renderer = nullptr;
    std::shared_ptr<LifeToken> token;  // kept so the address is not reused
    uint64_t version = 0;              // the object's transform version when read
    Mat4 world{1.f};
    glm::mat3 normal{1.f};
    uint64_t movedFrame = 0, changedFrame = 0;
    bool everMoved = false, everChanged = false;
    bool underPhysics = false;  // a dynamic body moves it
    uint64_t seenFrame = 0;
    bool live = false;
    std::vector<Piece> pieces;

    // Still long enough to count as part of the level's fixed geometry.
    bool geometryStill(uint64_t frame) const {
      return !underPhysics && (!everMoved || frame - movedFrame >= kSettleFrames);
    }
  };
  struct Member {
    uint32_t track;
    uint32_t piece;
  };
  // A batch's triangles in one cell: a run of its indices, drawn on its own
  // or with the chunks next to it in the buffer.
  struct Chunk {
    uint32_t firstIndex = 0, indexCount = 0;
    // The same cell's run of the batch's far indices (GpuMesh::farFirst),
    // its own run again when the batch has none; runs of neighbouring
    // chunks lie one after another as theirs do. A far triangle goes to the
    // cell of its own middle, so a chunk may have far triangles and no
    // others (empty() then, to everything that draws the full ones).
    uint32_t farFirstIndex = 0, farIndexCount = 0;
    Bounds bounds;
    bool empty() const { return indexCount == 0; }
  };
  struct Batch {
    uint64_t key = 0;
    uint16_t look = 0;
    bool flat = false;
    std::vector<Member> members;
    GpuMesh mesh;               // the merged members, cell after cell
    std::vector<Chunk> chunks;  // the cells' runs of it; empty chunks stay empty
    Bounds bounds;              // of all of them
    bool dirty = false;
  };

  // Reads this frame's renderers: new ones tracked, moved or changed ones
  // out of their batches, settled ones in, gone ones dropped, then rebuilds
  // the batches whose members changed. `identity` is the one-instance
  // buffer batches are drawn with.
  void update(const RenderModel& model, PieceResolver& resolver, LookTable& looks, GLuint identity);
  // Forgets everything (scene change).
  void clear();

  const std::vector<Track>& tracks() const { return tracks_; }
  const std::vector<Batch>& batches() const { return batches_; }
  uint64_t frame() const { return frame_; }
  // Whether a piece is drawn from its batch this frame.
  static bool batched(const Piece& p) { return p.batch >= 0; }
  // Batches rebuilt since the start (tests and the bench watch it).
  int rebuilds() const { return rebuilds_; }

  // Where the set of still pieces changed during the last update: casters
  // (the static shadow map) and flat receivers (the light map); empty
  // bounds when nothing changed.
  const Bounds& casterChanges() const { return casterChanges_; }
  const Bounds& receiverChanges() const { return receiverChanges_; }
  // Bounds of every still caster, every still flat piece, and of all still
  // pieces (the static map's depth range).
  Bounds stillCasters() const;
  Bounds stillReceivers() const;
  Bounds stillEverything() const;

 private:
  Track& track(const Renderer& renderer, PieceResolver& resolver, LookTable& looks);
  void place(uint32_t trackIndex, uint32_t pieceIndex, bool wantBatch);
  void leave(Piece& piece);
  void setStatic(Piece& piece, bool still);
  void drop(uint32_t trackIndex);
  void rebuild(Batch& batch, GLuint identity);
  static uint64_t keyOf(const Piece& piece);

  std::vector<Track> tracks_;
  std::vector<uint32_t> freeTracks_;
  std::unordered_map<const Renderer*, uint32_t> index_;
  std::vector<Batch> batches_;
  std::unordered_map<uint64_t, uint32_t> batchIndex_;
  std::vector<PieceShape> shapes_;  // scratch of track()
  // Scratch of rebuild(): the members merged, then sorted by cell.
  MeshData merged_, cut_;
  // Sorts the triangles of `indices` (of merged_) by cell: `byCell` lists
  // them cell after cell, cell c's from start[c] to start[c + 1].
  void sortByCell(const std::vector<uint32_t>& indices, int x0, int z0, int columns, int rows,
                  std::vector<uint32_t>& byCell, std::vector<uint32_t>& start);
  std::vector<uint32_t> triangleCell_, cellStart_, fill_, byCell_, vertexCell_, vertexIndex_;
  std::vector<uint32_t> farByCell_, farCellStart_;
  Bounds casterChanges_, receiverChanges_;
  uint64_t frame_ = 0;
  int rebuilds_ = 0;
};

}  // namespace bl::host
