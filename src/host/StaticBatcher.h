#pragma once
// Keeps a level's draw calls few: renderers that hold still are merged, per
// texture look and per square cell of the ground (kCellSize), into one
// buffer and drawn with one call; a cell's batch out of view is skipped
// whole, so the vertices of the far side of a level cost nothing. A renderer that
// moves or changes its material leaves its batch at once (the batch is
// rebuilt without it) and is drawn on its own until it has held still for
// kSettleFrames; bodies moved by physics are never batched.
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "host/GpuMesh.h"
#include "host/MeshData.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace bl::host {

// What a material looks like when drawn. Colour is baked into batched
// vertices; the rest is shared by everything in one batch.
struct MaterialLook {
  Vec4 color{1.f};
  std::string texture;  // texture source, "" for none
  Vec2 offset{0.f};
  Vec2 scale{1.f};
  bool unlit = false;
  bool operator==(const MaterialLook&) const = default;
};

struct BatchKey {
  std::string texture;
  Vec2 offset{0.f}, scale{1.f};
  bool unlit = false;
  bool castsShadow = true;
  int cellX = 0, cellZ = 0;  // the ground cell holding the renderer's origin
  bool operator<(const BatchKey& o) const {
    return std::tie(texture, offset.x, offset.y, scale.x, scale.y, unlit, castsShadow, cellX, cellZ) <
           std::tie(o.texture, o.offset.x, o.offset.y, o.scale.x, o.scale.y, o.unlit, o.castsShadow, o.cellX, o.cellZ);
  }
};

// One renderer (or one material's part of a model renderer) to draw this
// frame.
struct DrawItem {
  std::shared_ptr<LifeToken> token;  // identifies the renderer across frames
  int part = 0;                      // which of the renderer's parts
  Mat4 world{1.f};
  MaterialLook look;
  const MeshData* mesh = nullptr;  // for batching
  const GpuMesh* gpu = nullptr;    // for drawing on its own
  bool underPhysics = false;  // a dynamic body moves it
  // Flat pieces (ground, roads, markings) only receive shadows: drawing them
  // into the shadow map would cost the most and show nothing.
  bool castsShadow = true;
};

class StaticBatcher {
 public:
  // Frames a renderer must hold still before it joins a batch again.
  static constexpr int kSettleFrames = 30;
  // Side of a batching cell, metres.
  static constexpr float kCellSize = 32.f;

  // A renderer's part across frames.
  using PartId = std::pair<const LifeToken*, int>;

  struct Batch {
    BatchKey key;
    GpuMesh mesh;
    std::vector<PartId> members;  // in scene order
    Vec3 boundsMin{0.f}, boundsMax{0.f};    // world box of its vertices
  };

  // Sorts this frame's opaque items: still ones into batches (rebuilding a
  // batch whose members changed), the rest into `singles`.
  void update(const std::vector<DrawItem>& items, std::vector<const DrawItem*>& singles);
  const std::map<BatchKey, Batch>& batches() const { return batches_; }
  // Batches rebuilt since the start (tests and the bench watch it).
  int rebuilds() const { return rebuilds_; }
  // Forgets everything (scene change).
  void clear();

 private:
  struct Track {
    std::shared_ptr<LifeToken> token;  // kept so the address is not reused
    Mat4 world{1.f};
    MaterialLook look;
    uint64_t lastSeen = 0;
    uint64_t lastChanged = 0;
    bool everChanged = false;
  };
  std::map<PartId, Track> tracks_;
  std::map<BatchKey, Batch> batches_;
  uint64_t frame_ = 0;
  int rebuilds_ = 0;
};

}  // namespace bl::host
