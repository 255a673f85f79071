#pragma once
// The walkable network of a level: nodes on the ground joined by edges that
// can be walked both ways, authored in the scene in the graph object's own
// space. A walker joins the network at the nearest point of any edge (or of
// a lone node) and leaves it at the point nearest its destination; a point
// farther than snapDistance from the network cannot be reached.
//
// Queries reuse the graph's scratch arrays, so a path search allocates
// nothing once the graph has answered its first one.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace bl {

class NavGraph : public Component {
 public:
  std::vector<Vec3> nodes;                 // local to the graph's object
  std::vector<std::pair<int, int>> edges;  // node indexes
  float snapDistance = 3.f;                // units

  // The shortest walk from `from` to `to` as corner points (world), first
  // the point where the walk joins the network, last the one nearest `to`.
  // False, with `corners` empty, when either end is off the network or the
  // two lie on parts that no edge joins.
  bool findPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) const;
  // Distance from `p` to the nearest point of the network; infinity when
  // the graph is empty.
  float distanceTo(const Vec3& p) const;

  // Rebuilds the adjacency after code changed nodes or edges.
  void rebuild();
  std::string validate() const override;

 protected:
  void onCreated() override;
  void onEnabled() override;
  void onDisabled() override;

 private:
  struct Snap {
    int a = -1, b = -1;  // the segment's ends (equal for a lone node)
    Vec3 point{0.f};
    float distance = 0.f;
  };
  Snap snap(const Vec3& p) const;
  void refreshWorld() const;

  // Adjacency in compressed rows: neighbours of node i are
  // adjacency_[rowStart_[i] .. rowStart_[i + 1]).
  std::vector<int> rowStart_;
  std::vector<int> adjacency_;
  std::vector<std::pair<int, int>> segments_;  // edges plus lone nodes as (i, i)

  // World positions, refreshed when the object moves.
  mutable std::vector<Vec3> world_;
  mutable uint64_t worldVersion_ = ~uint64_t(0);
  // Search scratch: costs, parents, a generation stamp per node (so no
  // clearing between searches) and the open heap.
  mutable std::vector<float> cost_;
  mutable std::vector<int> parent_;
  mutable std::vector<uint32_t> seen_;
  mutable std::vector<uint8_t> closed_;
  mutable std::vector<std::pair<float, int>> open_;
  mutable uint32_t generation_ = 0;
};

}  // namespace bl
