#pragma once
// Walks every active, enabled agent along its path after the behaviours'
// update, and knows the navigation graphs that are switched on.
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/Math.h"

namespace bl {

class NavAgent;
class NavGraph;

class NavigationSystem : public EngineSystem {
 public:
  void afterUpdate() override;

  // The enabled graph whose network passes nearest `p`; null when none.
  NavGraph* graphNear(const Vec3& p) const;

  void added(NavAgent& a);
  void removed(NavAgent& a);
  void added(NavGraph& g);
  void removed(NavGraph& g);

 private:
  std::vector<NavAgent*> agents_;
  std::vector<NavGraph*> graphs_;
};

}  // namespace bl
