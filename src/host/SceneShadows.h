#pragma once
// The sun's shadows, split by what moves. A static map holds the level's
// still geometry: fitted to it, drawn once per level and again only where
// that geometry changed. A small moving map holds the cars and whatever
// else moves in view, fitted around them each frame. The ground light map
// bakes both onto the flat pieces with soft many-tap filtering. Surfaces
// that stand up (walls, cars) read the two maps themselves; flat ones read
// the light map.
//
// A whole new static map and light map (a level starting) is a lot of
// drawing; it is spread over the first frames, at most kWorkCalls draw
// calls and kWorkTexels of the light map a frame, the patches nearest the
// eye first, so no frame stalls or goes over its budget of calls (the level
// opens behind its objective panel meanwhile; ground not yet baked shows
// sunlit).
#include <cstddef>
#include <string>
#include <vector>

#include "host/GroundLightMap.h"
#include "host/InstanceStream.h"
#include "host/ScenePrograms.h"
#include "host/SceneUniforms.h"
#include "host/ShadowMap.h"
#include "host/StaticBatcher.h"

namespace bl::host {

class SceneShadows {
 public:
  static constexpr int kStaticSize = 1536;
  static constexpr int kDynamicSize = 512;
  // The moving map covers at least this many metres, so a lone car's shadow
  // is as soft as the rest, and at most kDynamicReach from the eye.
  static constexpr float kDynamicMinExtent = 8.f;
  static constexpr float kDynamicReach = 60.f;
  // Draw calls a frame may spend on a whole new static map and light map,
  // and light map texels baked a frame (each costs a dozen shadow lookups:
  // a patch is about a third of a frame's shading on a software rasteriser).
  static constexpr int kWorkCalls = 24;
  static constexpr int kWorkTexels = GroundLightMap::kPatch * GroundLightMap::kPatch;
  static constexpr int kKeptWork = 3;

  struct Stats {
    bool staticDrawn = false;  // the static map was drawn this frame (all or part)
    bool lightMapAll = false;  // part of a whole new light map was baked
    bool settled = true;       // nothing of a whole new map is left for later frames
    int lightMapRegions = 0;   // parts of it baked again
    int movingCasters = 0;
    int movingVertices = 0;    // fed to the moving map (indices x instances)
  };

  bool init(std::string& error);
  // A new scene: everything is fitted and drawn afresh.
  void reset() { fitted_ = false; }
  // Whether work of a whole new map may be spread over frames (the window)
  // or must be done at once (a screenshot of one frame).
  void setSpreadWork(bool spread) { spread_ = spread; }

  // Works out this frame's shadow work from what the batcher reports and
  // what the eye sees; pieces it draws on their own go into `stream`.
  void plan(const StaticBatcher& batcher, const Vec3& toSun, const Mat4& viewProjection, const Vec3& eye,
            InstanceStream& stream);
  // The shadow values of the frame's uniform block.
  void fill(SceneUniforms::Block& block) const;
  // Draws the planned work (the uniform block uploaded and `stream` too).
  // `pictureKept`: the frame shows the last picture again (nothing in view
  // changed), so only a whole new map's work is done, at kKeptWork times
  // the spread budget: the frame has little else to do.
  void render(const StaticBatcher& batcher, const ScenePrograms& programs, const InstanceStream& stream,
              bool pictureKept = false);
  // The maps on their texture units for the main pass.
  void bind() const;
  const Stats& stats() const { return stats_; }
  // What the planned work changes besides the moving map: a part of the
  // static map or of the still layer redrawn where the level's still
  // geometry changed (a whole new map in the making aside).
  bool changesStill() const { return !staticRegion_.empty() || !stillRegions_.empty(); }
  // Nothing of a whole new map is left for later frames.
  bool settled() const { return wholeDone(); }
  // The moving map's casters this frame (their instances in the stream).
  const std::vector<DrawCall>& movingCalls() const { return movingCalls_; }

 private:
  void refit(const StaticBatcher& batcher, const Vec3& toSun);
  // The whole map's patches still to bake, the nearest `eye` last.
  void orderPatches(const Vec3& eye);
  void startWhole();
  void planMoving(const StaticBatcher& batcher, const Mat4& viewProjection, const Vec3& eye, InstanceStream& stream);
  Bounds footprint(const Bounds& caster) const;
  // Calls for the still casters' chunks that can shade `within` (all when
  // empty: one a batch), in a fixed order (for the work spread over frames).
  void casterChunks(const StaticBatcher& batcher, const Bounds& within, std::vector<DrawCall>& out) const;
  // Draws the flat pieces over `region` (all of the map when empty), a
  // patch at a time, into the still layer, the shown one or both.
  // `depthFirst`: the pieces' depth drawn first with that program, so each
  // texel is shaded once (for the costly still layer).
  void bake(const StaticBatcher& batcher, const ScenePrograms::Bake& program, const InstanceStream& stream,
            const Bounds& region, bool still, bool shown, const ScenePrograms::Depth* depthFirst = nullptr);
  void bakePatch(const StaticBatcher& batcher, const ScenePrograms::Bake& program, const InstanceStream& stream,
                 const glm::ivec4& patch, bool still, bool shown, const ScenePrograms::Depth* depthFirst = nullptr);
  void drawReceivers(const StaticBatcher& batcher, const InstanceStream& stream, const Bounds& within) const;

  ShadowMap static_, dynamic_;
  GroundLightMap light_;
  bool fitted_ = false;
  bool spread_ = true;
  Vec3 toSun_{0.f, 1.f, 0.f};
  Mat4 lightView_{1.f};
  Vec3 staticLo_{0.f}, staticHi_{0.f};  // the static map's light-space box
  // A whole new map in the making: the static map's clear, its casters
  // still to draw (chunks by their order in casterChunks), then the light
  // map's patches still to bake.
  bool fresh_ = false;
  size_t nextCaster_ = 0;
  std::vector<glm::ivec4> patches_;
  bool wholeDone() const { return !fresh_ && patches_.empty() && nextCaster_ == kNoCasters; }
  static constexpr size_t kNoCasters = static_cast<size_t>(-1);
  // This frame's work besides: a part of the static map and of the still
  // layer, and the shown layer where moving shadows fall or fell.
  Bounds staticRegion_;
  std::vector<Bounds> stillRegions_;
  std::vector<Bounds> shownRegions_;
  std::vector<Bounds> lastMoving_, moving_;
  bool dynamicEmpty_ = true;  // the moving map holds nothing (cleared)
  std::vector<PendingPiece> pending_;
  std::vector<DrawCall> staticSingles_, flatSingles_, movingCalls_;
  mutable std::vector<DrawCall> chunks_, receivers_;
  Stats stats_;
};

}  // namespace bl::host
