/*
 * Keeps three things up to date: a depth map of the still casters, a small one of the moving
 * casters, and the ground light map baked from both. Each frame `plan` compares the batcher's
 * reported changes with the fitted state and picks a refit, a restart or a redraw of parts,
 * leaving its decisions in region lists, call lists and the progress fields. `render` then works
 * through them, the depth maps first, then the still layer, then the shown layer, since each stage
 * reads the ones before. So `plan` comes first, then `fill`, `render` and, for the main pass,
 * `bind`.
 */
#include "host/SceneShadows.h"

#include <algorithm>
#include <cmath>

namespace bl::host {

namespace {

// The light-space box of a world box (the view is a rotation only).
void lightBounds(const Mat4& view, const Bounds& world, Vec3& lo, Vec3& hi) {
  // The three bits of `i` choose max or min per axis: 5 (binary 101) is max x, min y, max z. `lo`
  // and `hi` are only widened, so callers start them at 1e30 and -1e30, and can pass them again to
  // enclose several boxes.
  for (int i = 0; i < 8; ++i) {
    Vec3 corner(i & 1 ? world.max.x : world.min.x, i & 2 ? world.max.y : world.min.y,
                i & 4 ? world.max.z : world.min.z);
    Vec3 p = Vec3(view * Vec4(corner, 1.f));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
}

// Height is ignored and touching edges count: with margin 1, a box ending at x 4 meets one
// starting at 4.5, since 4.5 <= 5.
bool overlapXZ(const Bounds& a, const Bounds& b, float margin) {
  return a.min.x <= b.max.x + margin && b.min.x <= a.max.x + margin && a.min.z <= b.max.z + margin &&
         b.min.z <= a.max.z + margin;
}

// Joins boxes that touch (in x-z), so a frame bakes a few regions rather
// than one per piece.
void mergeRegions(std::vector<Bounds>& regions) {
  // The scan starts over after each join, because the grown box may now reach one that was already
  // compared and passed.
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < regions.size() && !merged; ++i)
      for (size_t j = i + 1; j < regions.size(); ++j)
        if (overlapXZ(regions[i], regions[j], 1.f)) {
          regions[i].add(regions[j]);
          regions[j] = regions.back();
          regions.pop_back();
          merged = true;
          break;
        }
  }
}

// One call for each run of a batch's chunks next to each other in its
// buffer that `wanted` picks.
template <class Wanted>
void appendRuns(const StaticBatcher::Batch& batch, std::vector<DrawCall>& out, Wanted wanted) {
  // Relies on `batch.chunks` being in buffer order. Wanted chunks of 30 and 60 indices side by
  // side become one call of 90, while an unwanted chunk between them ends the run and makes two
  // calls.
  bool open = false;
  for (const StaticBatcher::Chunk& chunk : batch.chunks) {
    if (chunk.empty()) continue;
    if (!wanted(chunk)) {
      open = false;
      continue;
    }
    if (open) {
      out.back().indexCount += chunk.indexCount;
      continue;
    }
    DrawCall call{&batch.mesh};
    call.firstIndex = chunk.firstIndex;
    call.indexCount = chunk.indexCount;
    out.push_back(call);
    open = true;
  }
}

constexpr float kPcfMargin = 0.3f;  // metres the soft edge reaches past a shadow

}  // namespace

bool SceneShadows::init(std::string& error) {
  if (!static_.init(kStaticSize) || !dynamic_.init(kDynamicSize)) {
    error = "the shadow maps' framebuffers are incomplete";
    return false;
  }
  return true;
}

Bounds SceneShadows::footprint(const Bounds& caster) const {
  // Where the sun throws the box onto the ground: its corners slid down
  // along the light to the lowest flat piece.
  Vec3 sun = toSun_;
  // Keeps the division below from blowing up at a low sun: a corner slides at most 1 / 0.2 = 5 m
  // sideways per metre of height.
  sun.y = std::max(sun.y, 0.2f);
  float ground = light_.groundHeight();
  Bounds out = caster;
  for (int i = 0; i < 8; ++i) {
    Vec3 corner(i & 1 ? caster.max.x : caster.min.x, i & 2 ? caster.max.y : caster.min.y,
                i & 4 ? caster.max.z : caster.min.z);
    // A corner 2 m above the ground with the sun at (0.6, 0.8, 0) slides 2 / 0.8 = 2.5 along the
    // light: 1.5 m in x and exactly down to the ground. Corners below the ground stay put.
    out.add(corner - sun * (std::max(corner.y - ground, 0.f) / sun.y));
  }
  out.min -= Vec3(kPcfMargin, 0.f, kPcfMargin);
  out.max += Vec3(kPcfMargin, 0.f, kPcfMargin);
  return out;
}

// `toSun` must be of unit length, as `plan` passes it. The light view is set first because the
// boxes below are measured in it.
void SceneShadows::refit(const StaticBatcher& batcher, const Vec3& toSun) {
  toSun_ = toSun;
  lightView_ = ShadowMap::lightView(toSun);
  Bounds everything = batcher.stillEverything();
  // A level with no still geometry gets a 2 m box at the origin, as the untouched 1e30 limits
  // would make a useless map.
  if (everything.empty()) everything.add(Vec3(-1.f)), everything.add(Vec3(1.f));
  Bounds casters = batcher.stillCasters();
  if (casters.empty()) casters = everything;
  Vec3 lo(1e30f), hi(-1e30f), zlo(1e30f), zhi(-1e30f);
  lightBounds(lightView_, casters, lo, hi);
  lightBounds(lightView_, everything, zlo, zhi);
  // Width and height come from the casters alone, so no texels go to ground that casts nothing.
  // Depth spans all still geometry, so receivers below the casters are within range too.
  staticLo_ = Vec3(lo.x - 1.f, lo.y - 1.f, std::min(zlo.z, lo.z) - 5.f);
  staticHi_ = Vec3(hi.x + 1.f, hi.y + 1.f, std::max(zhi.z, hi.z) + 5.f);
  static_.aim(lightView_, staticLo_, staticHi_);
  light_.fit(batcher.stillReceivers());
  fitted_ = true;
  // Comes last, as the patches are cut from the light map's size, which the fit above may have
  // changed.
  startWhole();
}

void SceneShadows::startWhole() {
  fresh_ = true;
  nextCaster_ = 0;
  patches_.clear();
  const glm::ivec4 all = light_.allTexels();
  // The last column and row are cut to what remains: if `kPatch` were 256, a map 600 texels wide
  // would give columns of 256, 256 and 88.
  for (int y = 0; y < all[3]; y += GroundLightMap::kPatch)
    for (int x = 0; x < all[2]; x += GroundLightMap::kPatch)
      patches_.emplace_back(x, y, std::min(GroundLightMap::kPatch, all[2] - x),
                            std::min(GroundLightMap::kPatch, all[3] - y));
  // Last frame's moving shadows need no erasing, since the whole patches are baked into the shown
  // layer too.
  lastMoving_.clear();
}

void SceneShadows::orderPatches(const Vec3& eye) {
  auto away = [&](const glm::ivec4& patch) {
    Bounds b = light_.worldOf(patch);
    Vec2 centre = (Vec2(b.min.x, b.min.z) + Vec2(b.max.x, b.max.z)) * 0.5f;
    return glm::distance(centre, Vec2(eye.x, eye.z));
  };
  // `render` takes patches off the back, which is cheap for a vector. Sorting again each frame
  // lets the order follow the eye.
  std::sort(patches_.begin(), patches_.end(),
            [&](const glm::ivec4& a, const glm::ivec4& b) { return away(a) > away(b); });
}

void SceneShadows::plan(const StaticBatcher& batcher, const Vec3& toSun, const Mat4& viewProjection, const Vec3& eye,
                        InstanceStream& stream) {
  stats_ = Stats{};
  staticRegion_ = Bounds{};
  stillRegions_.clear();
  shownRegions_.clear();
  staticSingles_.clear();
  flatSingles_.clear();
  movingCalls_.clear();
  Vec3 sun = glm::normalize(toSun);
  auto insideStatic = [&](const Bounds& b) {
    Vec3 lo(1e30f), hi(-1e30f);
    lightBounds(lightView_, b, lo, hi);
    return glm::all(glm::greaterThanEqual(lo, staticLo_)) && glm::all(glm::lessThanEqual(hi, staticHi_));
  };
  const Bounds& casters = batcher.casterChanges();
  const Bounds& receivers = batcher.receiverChanges();
  // The sun is compared with the one last fitted, not last frame's, so slow drift adds up: at
  // 0.00004 a frame the third frame refits. Changes outside the fitted box or light map also need
  // a refit, as a partial redraw could not hold them.
  if (!fitted_ || glm::distance(sun, toSun_) > 1e-4f || (!casters.empty() && !insideStatic(casters)) ||
      (!receivers.empty() && !light_.covers(receivers))) {
    refit(batcher, sun);
  } else if (!wholeDone() && (!casters.empty() || !receivers.empty())) {
    startWhole();  // the geometry changed under a whole map in the making
  } else if (wholeDone()) {
    staticRegion_ = casters;
    // A changed caster alters the ground wherever its shadow reaches, so its whole footprint is
    // baked again; a changed receiver needs only its own box.
    if (!casters.empty()) stillRegions_.push_back(footprint(casters));
    if (!receivers.empty()) stillRegions_.push_back(receivers);
    mergeRegions(stillRegions_);
  }
  orderPatches(eye);
  // Standing singles are needed only when the static map is drawn. Flat ones are gathered every
  // frame, because a moving shadow can call for a bake at any time.
  const bool drawsStatic = !wholeDone() || !staticRegion_.empty();

  // Still pieces drawn on their own (their look changed, not their place).
  pending_.clear();
  for (uint32_t ti = 0; ti < batcher.tracks().size(); ++ti) {
    const StaticBatcher::Track& t = batcher.tracks()[ti];
    for (uint32_t pi = 0; pi < t.pieces.size(); ++pi) {
      const StaticBatcher::Piece& p = t.pieces[pi];
      if (!p.inStatic || StaticBatcher::batched(p)) continue;
      if (!p.flat && !drawsStatic) continue;
      // The shift leaves the top four bits of a 64-bit address clear, so bit 63 is free to sort
      // flat pieces after the standing ones. Pieces with the same mesh and flatness share a key.
      uint64_t key = (p.flat ? 1ull << 63 : 0) | reinterpret_cast<uintptr_t>(p.shape.gpu) >> 4;
      pending_.push_back(PendingPiece{key, p.shape.gpu, ti, pi, 0, 0, !p.flat});
    }
  }
  emitPieces(pending_, batcher, stream, staticSingles_);
  // Sorted by key, the flat pieces (receivers of the light map) come last.
  auto firstFlat =
      std::find_if(staticSingles_.begin(), staticSingles_.end(), [](const DrawCall& c) { return !c.front; });
  // Copied before the erase, which invalidates `firstFlat`. With no flat pieces it equals `end()`
  // and both steps do nothing.
  flatSingles_.assign(firstFlat, staticSingles_.end());
  staticSingles_.erase(firstFlat, staticSingles_.end());

  // Needs the light view and static box a refit may just have changed, and reuses `pending_`, so
  // it runs after the still pieces are emitted.
  planMoving(batcher, viewProjection, eye, stream);
  // The shown layer again where a moving shadow falls now or fell last
  // frame, and where the still layer changed under it.
  shownRegions_.insert(shownRegions_.end(), moving_.begin(), moving_.end());
  shownRegions_.insert(shownRegions_.end(), lastMoving_.begin(), lastMoving_.end());
  shownRegions_.insert(shownRegions_.end(), stillRegions_.begin(), stillRegions_.end());
  // Keeps only the moving footprints for the next frame; the still regions are not carried over.
  lastMoving_ = moving_;
  mergeRegions(shownRegions_);
  stats_.lightMapRegions = static_cast<int>(stillRegions_.size() + shownRegions_.size());
}

void SceneShadows::planMoving(const StaticBatcher& batcher, const Mat4& viewProjection, const Vec3& eye,
                              InstanceStream& stream) {
  pending_.clear();
  moving_.clear();
  Vec3 lo(1e30f), hi(-1e30f);
  const uint64_t frame = batcher.frame();
  for (uint32_t ti = 0; ti < batcher.tracks().size(); ++ti) {
    const StaticBatcher::Track& t = batcher.tracks()[ti];
    if (!t.live || t.geometryStill(frame)) continue;
    for (uint32_t pi = 0; pi < t.pieces.size(); ++pi) {
      const StaticBatcher::Piece& p = t.pieces[pi];
      if (p.blend || p.flat || glm::distance(p.bounds.centre(), eye) > kDynamicReach) continue;
      Bounds shadow = footprint(p.bounds);
      // The footprint is tested rather than the piece's own box, so a car just out of view still
      // throws its shadow into it.
      if (!boxVisible(viewProjection, shadow)) continue;
      // Cast with the model's far triangles: they stay within 3 cm of it,
      // a texel or two of the moving map, which its soft edge blurs.
      pending_.push_back(PendingPiece{.key = reinterpret_cast<uintptr_t>(p.shape.gpu) >> 4,
                                      .mesh = p.shape.gpu,
                                      .track = ti,
                                      .piece = pi,
                                      .far = true});
      // Grows one box over all casters. The casters' own boxes suffice for width and height,
      // because a shadow lies along the light from its caster and so shares its light-space x and
      // y.
      lightBounds(lightView_, p.bounds, lo, hi);
      moving_.push_back(shadow);
    }
  }
  stats_.movingCasters = static_cast<int>(pending_.size());
  mergeRegions(moving_);
  // The old aim stays, but `render` still clears the map once if it held casters.
  if (pending_.empty()) return;
  // A square a power of two times kDynamicMinExtent across, its corner on
  // the texel grid: the same car casts the same texels as it drives.
  float across = std::max(hi.x - lo.x, hi.y - lo.y) + 1.f;
  // Doubling in steps keeps the texel size steady while the casters shift a little. An 11 m spread
  // gives 16 m, hence texels of 16 / 512 = 0.03125 m; the last step possible is 128 m.
  float extent = kDynamicMinExtent;
  while (extent < across && extent < kDynamicReach * 2.f) extent *= 2.f;
  float texel = extent / static_cast<float>(kDynamicSize);
  Vec2 centre = (Vec2(lo) + Vec2(hi)) * 0.5f;
  // With a 16 m extent, centres at 10.01 and 10.02 both give a corner of 64 texels, or 2.0 m, so
  // the map stays put until a whole texel is crossed.
  Vec2 corner = glm::floor((centre - extent * 0.5f) / texel) * texel;
  // The low side reaches at least as far as the static box, so the still ground these shadows fall
  // on is within the depth range.
  Vec3 mapLo(corner, std::min(lo.z - 2.f, staticLo_.z));
  Vec3 mapHi(corner + extent, hi.z + 2.f);
  dynamic_.aim(lightView_, mapLo, mapHi);
  emitPieces(pending_, batcher, stream, movingCalls_);
}

void SceneShadows::fill(SceneUniforms::Block& block) const {
  block.staticLight = static_.lightViewProjection();
  block.dynamicLight = dynamic_.lightViewProjection();
  block.lightmapRect = light_.rect();
  // The first two values are 1.5 texels in metres. The last two turn 3 cm and 2 cm into fractions
  // of each map's depth: over 60 m, 3 cm becomes 0.0005.
  block.shadowBias = Vec4(static_.texelMetres() * 1.5f, dynamic_.texelMetres() * 1.5f, 0.03f / static_.depthMetres(),
                          0.02f / dynamic_.depthMetres());
}

void SceneShadows::casterChunks(const StaticBatcher& batcher, const Bounds& within, std::vector<DrawCall>& out) const {
  out.clear();
  Vec3 lo(1e30f), hi(-1e30f);
  if (!within.empty()) lightBounds(lightView_, within, lo, hi);
  for (const StaticBatcher::Batch& b : batcher.batches()) {
    if (b.flat || b.mesh.empty()) continue;
    if (within.empty()) {
      out.push_back(DrawCall{&b.mesh});
      continue;
    }
    appendRuns(b, out, [&](const StaticBatcher::Chunk& chunk) {
      Vec3 clo(1e30f), chi(-1e30f);
      lightBounds(lightView_, chunk.bounds, clo, chi);
      // Depth is left out of the test: a chunk far up or down the light still covers the same
      // texels, and leaving it out would lose its shadow once the area is cleared.
      return !(clo.x > hi.x || chi.x < lo.x || clo.y > hi.y || chi.y < lo.y);
    });
  }
}

void SceneShadows::drawReceivers(const StaticBatcher& batcher, const InstanceStream& stream,
                                 const Bounds& within) const {
  receivers_.clear();
  for (const StaticBatcher::Batch& b : batcher.batches())
    if (b.flat)
      appendRuns(b, receivers_,
                 [&](const StaticBatcher::Chunk& chunk) { return overlapXZ(chunk.bounds, within, 0.f); });
  for (const DrawCall& call : receivers_) stream.draw(call);
  // Singles are drawn for every patch, with no test against `within`.
  for (const DrawCall& call : flatSingles_) stream.draw(call);
}

void SceneShadows::bakePatch(const StaticBatcher& batcher, const ScenePrograms::Bake& program,
                             const InstanceStream& stream, const glm::ivec4& patch, bool still, bool shown,
                             const ScenePrograms::Depth* depthFirst) {
  Mat4 topDown = light_.beginPatch(patch);
  const Bounds within = light_.worldOf(patch);
  if (depthFirst) {
    // The highest piece's depth first, with no colour: then only the top
    // piece of each texel takes the many lookups, not every piece under it.
    depthFirst->program.use();
    glUniformMatrix4fv(depthFirst->light, 1, GL_FALSE, &topDown[0][0]);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    drawReceivers(batcher, stream, within);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The second pass produces the depths already stored, which `GL_LESS` would reject. It is put
    // back below for the next patch's depth pass.
    glDepthFunc(GL_LEQUAL);
    program.program.use();
  }
  glUniformMatrix4fv(program.topDown, 1, GL_FALSE, &topDown[0][0]);
  drawReceivers(batcher, stream, within);
  glDepthFunc(GL_LESS);
  light_.endPatch(patch, still, shown);
}

void SceneShadows::bake(const StaticBatcher& batcher, const ScenePrograms::Bake& program, const InstanceStream& stream,
                        const Bounds& region, bool still, bool shown, const ScenePrograms::Depth* depthFirst) {
  glm::ivec4 texels = light_.texelsOf(region, 2);
  // Unlike the patches of a whole new map, a region is baked in full within the frame, whatever
  // the budget.
  for (int y = 0; y < texels[3]; y += GroundLightMap::kPatch)
    for (int x = 0; x < texels[2]; x += GroundLightMap::kPatch)
      bakePatch(batcher, program, stream,
                glm::ivec4(texels[0] + x, texels[1] + y, std::min(GroundLightMap::kPatch, texels[2] - x),
                           std::min(GroundLightMap::kPatch, texels[3] - y)),
                still, shown, depthFirst);
}

void SceneShadows::render(const StaticBatcher& batcher, const ScenePrograms& programs, const InstanceStream& stream,
                          bool pictureKept) {
  const int start = drawStats().drawCalls;
  const int share = pictureKept ? kKeptWork : 1;
  int texels = 0;
  // Asked before each item, so the last one may overrun. The texel budget is one full patch, or
  // three on a kept picture, and calls spent on the static map count against the patches too.
  auto spare = [&] {
    return !spread_ || (drawStats().drawCalls - start < kWorkCalls * share && texels < kWorkTexels * share);
  };
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  programs.depth().program.use();
  // The static map: the next casters of a whole new one, or a part again.
  if (fresh_ || nextCaster_ != kNoCasters) {
    // Cleared only on the first frame of a whole new map; later frames add casters to what is
    // already there.
    static_.begin(nullptr, fresh_);
    fresh_ = false;
    glUniformMatrix4fv(programs.depth().light, 1, GL_FALSE, &static_.lightViewProjection()[0][0]);
    casterChunks(batcher, Bounds{}, chunks_);
    for (; nextCaster_ < chunks_.size() && spare(); ++nextCaster_) stream.draw(chunks_[nextCaster_]);
    // The list is rebuilt each frame in the same order, so the index stays valid; changed geometry
    // restarts it through `startWhole`. Once the chunks are done the singles follow, and the
    // patches may start in this same frame.
    if (nextCaster_ >= chunks_.size()) {
      for (const DrawCall& call : staticSingles_) stream.draw(call);
      nextCaster_ = kNoCasters;
    }
    static_.end();
    stats_.staticDrawn = true;
  } else if (!staticRegion_.empty()) {
    glm::ivec4 texels = static_.texelsOf(staticRegion_, 4);
    static_.begin(&texels, true);
    glUniformMatrix4fv(programs.depth().light, 1, GL_FALSE, &static_.lightViewProjection()[0][0]);
    // The rectangle starts out cleared, so each caster chunk overlapping it is drawn again, not
    // just the changed ones.
    casterChunks(batcher, staticRegion_, chunks_);
    for (const DrawCall& call : chunks_) stream.draw(call);
    for (const DrawCall& call : staticSingles_) stream.draw(call);
    static_.end();
    stats_.staticDrawn = true;
  }
  // A kept picture's moving casters are where the moving map has them.
  if (!pictureKept && (!movingCalls_.empty() || !dynamicEmpty_)) {
    dynamic_.begin(nullptr, true);
    glUniformMatrix4fv(programs.depth().light, 1, GL_FALSE, &dynamic_.lightViewProjection()[0][0]);
    const int verticesBefore = drawStats().vertices;
    for (const DrawCall& call : movingCalls_) stream.draw(call);
    stats_.movingVertices = drawStats().vertices - verticesBefore;
    dynamic_.end();
    // After the last caster leaves, one more pass clears the map, then it is left alone until
    // something moves again.
    dynamicEmpty_ = movingCalls_.empty();
  }
  Vec4 texel(1.f / static_cast<float>(static_.size()), 1.f / static_cast<float>(dynamic_.size()), 0.f, 0.f);
  glActiveTexture(GL_TEXTURE0 + ScenePrograms::kStaticShadowUnit);
  glBindTexture(GL_TEXTURE_2D, static_.texture());
  glActiveTexture(GL_TEXTURE0 + ScenePrograms::kDynamicShadowUnit);
  glBindTexture(GL_TEXTURE_2D, dynamic_.texture());
  // The still layer, once the static map is whole: patches of a whole new
  // one (into the shown layer too), or parts again.
  const bool wholePatches = nextCaster_ == kNoCasters && !patches_.empty();
  if (wholePatches || !stillRegions_.empty()) {
    const ScenePrograms::Bake& still = programs.bakeStill();
    still.program.use();
    glUniform4fv(still.texel, 1, &texel[0]);
    // The layers are targets here; neither may be bound for reading.
    glActiveTexture(GL_TEXTURE0 + ScenePrograms::kLightmapUnit);
    glBindTexture(GL_TEXTURE_2D, 0);
    // The patch is popped only after the body, which still reads its size from `back()`.
    for (; wholePatches && !patches_.empty() && spare(); patches_.pop_back()) {
      bakePatch(batcher, still, stream, patches_.back(), true, true, &programs.depth());
      texels += patches_.back()[2] * patches_.back()[3];
    }
    stats_.lightMapAll = wholePatches;
    for (const Bounds& region : stillRegions_) bake(batcher, still, stream, region, true, false, &programs.depth());
  }
  if (!pictureKept && !shownRegions_.empty()) {
    const ScenePrograms::Bake& moving = programs.bakeMoving();
    moving.program.use();
    glUniform4fv(moving.texel, 1, &texel[0]);
    glActiveTexture(GL_TEXTURE0 + ScenePrograms::kLightmapUnit);
    glBindTexture(GL_TEXTURE_2D, light_.texture(GroundLightMap::Layer::Still));
    // Baked from the still layer and the moving map, with no depth pass first: a lower piece may
    // be shaded in vain, but the highest still wins.
    for (const Bounds& region : shownRegions_) bake(batcher, moving, stream, region, false, true);
  }
  stats_.settled = wholeDone();
}

// Call after `render`, which can leave the still layer, or nothing, on the light map's unit.
void SceneShadows::bind() const {
  glActiveTexture(GL_TEXTURE0 + ScenePrograms::kStaticShadowUnit);
  glBindTexture(GL_TEXTURE_2D, static_.texture());
  glActiveTexture(GL_TEXTURE0 + ScenePrograms::kDynamicShadowUnit);
  glBindTexture(GL_TEXTURE_2D, dynamic_.texture());
  glActiveTexture(GL_TEXTURE0 + ScenePrograms::kLightmapUnit);
  glBindTexture(GL_TEXTURE_2D, light_.texture(GroundLightMap::Layer::Shown));
}

}  // namespace bl::host
