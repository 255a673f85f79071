// Shortest walks over the level's navigation network, by A* with the
// straight-line distance as the estimate.
#include "platform/nav/NavGraph.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/Reflect.h"
#include "platform/nav/NavigationSystem.h"

namespace bl {

namespace {

// Finds the shortest walk between two world points by snapping both to the nearest segment and
// running A* from one snapped point to the other. rebuild() turns nodes and edges into adjacency
// rows, a segment list and search arrays, and must run again after either list changes.
// refreshWorld() then brings the node positions into world space when the object has moved, and
// has to come before snap(), which reads them. The const queries write to shared mutable arrays,
// so two searches on one graph must not overlap.
constexpr float kInfinity = std::numeric_limits<float>::infinity();

Vec3 closestOnSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
  Vec3 ab = b - a;
  float len2 = glm::dot(ab, ab);
  // A lone node is stored as a segment from itself to itself; returning early avoids dividing by
  // zero.
  if (len2 <= 0.f) return a;
  // t is the place along the segment, 0 at a and 1 at b; clamping keeps points beyond an end on
  // that end.
  float t = glm::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f);
  return a + ab * t;
}

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

void NavGraph::onCreated() { rebuild(); }
void NavGraph::onEnabled() { engine().system<NavigationSystem>().added(*this); }
void NavGraph::onDisabled() { engine().system<NavigationSystem>().removed(*this); }

std::string NavGraph::validate() const {
  const int n = static_cast<int>(nodes.size());
  for (size_t i = 0; i < nodes.size(); ++i)
    if (!finite(nodes[i])) return "nodes[" + std::to_string(i) + "] is not a finite point";
  for (size_t i = 0; i < edges.size(); ++i) {
    auto [a, b] = edges[i];
    if (a < 0 || b < 0 || a >= n || b >= n)
      return "edges[" + std::to_string(i) + "] joins a node that does not exist (there are " + std::to_string(n) + ")";
    if (a == b) return "edges[" + std::to_string(i) + "] joins a node to itself";
  }
  // Written as a negated comparison so that NaN is refused as well.
  if (!(snapDistance >= 0.f)) return "snapDistance must be 0 or more";
  return {};
}

// Builds the rows by counting: degrees first, then running totals as row starts, then the
// neighbours. For three nodes with edges 0-1 and 1-2 the degrees are 1, 2, 1, rowStart_ is 0, 1,
// 3, 4, and adjacency_ holds 1, then 0 and 2, then 1.
void NavGraph::rebuild() {
  const int n = static_cast<int>(nodes.size());
  rowStart_.assign(n + 1, 0);
  adjacency_.clear();
  segments_.clear();
  std::vector<int> degree(n, 0);
  for (auto [a, b] : edges) {
    // Bad indexes were refused with the scene; code-built graphs skip them.
    if (a < 0 || b < 0 || a >= n || b >= n || a == b) continue;
    ++degree[a];
    ++degree[b];
    segments_.emplace_back(a, b);
  }
  for (int i = 0; i < n; ++i) {
    rowStart_[i + 1] = rowStart_[i] + degree[i];
    if (degree[i] == 0) segments_.emplace_back(i, i);
  }
  adjacency_.resize(rowStart_[n]);
  // The next free place in each row; a copy, because rowStart_ itself must stay unchanged.
  std::vector<int> fill(rowStart_.begin(), rowStart_.end() - 1);
  for (auto [a, b] : segments_) {
    if (a == b) continue;
    adjacency_[fill[a]++] = b;
    adjacency_[fill[b]++] = a;
  }
  world_.resize(n);
  // A version that matches no ordinary one, so the next query recomputes world_ even if the object
  // hasn't moved.
  worldVersion_ = ~uint64_t(0);
  // Two slots beyond the nodes hold the start and goal points of a search, which are not nodes
  // themselves.
  cost_.assign(n + 2, kInfinity);
  parent_.assign(n + 2, -1);
  seen_.assign(n + 2, 0);
  closed_.assign(n + 2, 0);
  open_.clear();
  open_.reserve(edges.size() * 2 + 4);
  generation_ = 0;
}

void NavGraph::refreshWorld() const {
  uint64_t version = object().transformVersion();
  if (version == worldVersion_ && world_.size() == nodes.size()) return;
  Mat4 m = object().localToWorld();
  world_.resize(nodes.size());
  for (size_t i = 0; i < nodes.size(); ++i) world_[i] = Vec3(m * Vec4(nodes[i], 1.f));
  worldVersion_ = version;
}

NavGraph::Snap NavGraph::snap(const Vec3& p) const {
  Snap best;
  best.distance = kInfinity;
  for (auto [a, b] : segments_) {
    Vec3 q = closestOnSegment(p, world_[a], world_[b]);
    float d = glm::distance(p, q);
    // Strictly less, so on a tie the earlier segment stays.
    if (d < best.distance) best = Snap{a, b, q, d};
  }
  return best;
}

float NavGraph::distanceTo(const Vec3& p) const {
  if (segments_.empty() || !finite(p)) return kInfinity;
  refreshWorld();
  return snap(p).distance;
}

bool NavGraph::findPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) const {
  corners.clear();
  // The size check catches nodes added or removed without a rebuild(), when the search arrays no
  // longer fit.
  if (segments_.empty() || !finite(from) || !finite(to) || cost_.size() != nodes.size() + 2) return false;
  refreshWorld();
  Snap start = snap(from), goal = snap(to);
  if (start.distance > snapDistance || goal.distance > snapDistance) return false;

  const int n = static_cast<int>(nodes.size());
  const int startId = n, goalId = n + 1;
  if (++generation_ == 0) {  // the stamp wrapped: forget every old stamp once
    std::fill(seen_.begin(), seen_.end(), 0);
    generation_ = 1;
  }
  // A cost counts only if stamped by this search; anything older reads as infinity. Stamp 0 marks
  // untouched entries, which is why the generation skips it on wrapping.
  auto cost = [&](int i) { return seen_[i] == generation_ ? cost_[i] : kInfinity; };
  // A straight line is never longer than the walk along edges, so the goal has its shortest cost
  // when it is first taken from the heap.
  auto estimate = [&](int i) {
    const Vec3& at = i == startId ? start.point : i == goalId ? goal.point : world_[i];
    return glm::distance(at, goal.point);
  };
  // The standard heap functions put the largest item first; reversing the comparison brings out
  // the lowest estimate.
  auto greater = [](const std::pair<float, int>& x, const std::pair<float, int>& y) { return x.first > y.first; };
  open_.clear();
  // Records a cheaper way to a node and pushes it again without removing its older heap entry. The
  // closed flag is cleared on the first touch in a search, since it may be left from an earlier
  // one.
  auto relax = [&](int from, int to, float g) {
    if (g >= cost(to)) return;
    if (seen_[to] != generation_) closed_[to] = 0;
    seen_[to] = generation_;
    cost_[to] = g;
    parent_[to] = from;
    open_.emplace_back(g + estimate(to), to);
    std::push_heap(open_.begin(), open_.end(), greater);
  };
  relax(-1, startId, 0.f);

  bool found = false;
  while (!open_.empty()) {
    std::pop_heap(open_.begin(), open_.end(), greater);
    int u = open_.back().second;
    open_.pop_back();
    // A leftover entry for a node already expanded at a lower or equal estimate.
    if (closed_[u]) continue;
    closed_[u] = 1;
    if (u == goalId) {
      found = true;
      break;
    }
    float g = cost_[u];
    // The start has no adjacency row; it leads to both ends of its segment. For a lone node the
    // ends are the same, and the second call changes nothing.
    if (u == startId) {
      relax(u, start.a, g + glm::distance(start.point, world_[start.a]));
      relax(u, start.b, g + glm::distance(start.point, world_[start.b]));
      // Both points on one segment can be joined directly: at 2 and 5 along an edge the walk is 3,
      // with no detour through an end. The swapped comparison covers the same edge listed in both
      // directions.
      bool sameSegment = (start.a == goal.a && start.b == goal.b) || (start.a == goal.b && start.b == goal.a);
      if (sameSegment) relax(u, goalId, g + glm::distance(start.point, goal.point));
      continue;
    }
    for (int k = rowStart_[u]; k < rowStart_[u + 1]; ++k) {
      int v = adjacency_[k];
      relax(u, v, g + glm::distance(world_[u], world_[v]));
    }
    // The goal is linked only from its segment's ends, as they are expanded.
    if (u == goal.a || u == goal.b) relax(u, goalId, g + glm::distance(world_[u], goal.point));
  }
  if (!found) return false;

  for (int i = goalId; i != -1; i = parent_[i]) {
    const Vec3& at = i == startId ? start.point : i == goalId ? goal.point : world_[i];
    // Skips a repeated point, as when the start snaps exactly onto a node. If both ends snap to
    // the same point, the path is a single corner.
    if (corners.empty() || corners.back() != at) corners.push_back(at);
  }
  std::reverse(corners.begin(), corners.end());
  return true;
}

BL_REGISTER_CLASS(NavGraph, [](auto& c) {
  c.field("nodes", &NavGraph::nodes);
  c.custom(
      "edges", "array<[int, int]>",
      [](Component& comp, const Value& v, LoadContext&) -> std::string {
        if (!v.isArray()) return codec::expected("an array of [from, to] node pairs", v);
        std::vector<std::pair<int, int>> edges;
        for (size_t i = 0; i < v.asArray().size(); ++i) {
          const Value& e = v.asArray()[i];
          bool pair = e.isArray() && e.asArray().size() == 2 && e.asArray()[0].isNumber() && e.asArray()[1].isNumber();
          double a = pair ? e.asArray()[0].asNumber() : -1, b = pair ? e.asArray()[1].asNumber() : -1;
          // Checked as doubles before the cast, so fractions, NaN and values too large for an int
          // are refused. Whether the node exists is left to validate().
          if (!pair || std::floor(a) != a || std::floor(b) != b || a < 0 || b < 0 || a > 1e9 || b > 1e9)
            return "edges[" + std::to_string(i) + "]: expected [from, to] node indexes";
          edges.emplace_back(static_cast<int>(a), static_cast<int>(b));
        }
        // Assigned only once every pair has been read, so a bad entry leaves the old edges in
        // place.
        static_cast<NavGraph&>(comp).edges = std::move(edges);
        return {};
      },
      [](const Component& comp) {
        Value::Array a;
        for (auto [x, y] : static_cast<const NavGraph&>(comp).edges)
          a.push_back(Value(Value::Array{Value(x), Value(y)}));
        return Value(std::move(a));
      });
  c.field("snapDistance", &NavGraph::snapDistance);
});

}  // namespace bl
