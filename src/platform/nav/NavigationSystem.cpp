// Agents walk with scaled time: a frozen game stops its walkers too.
#include "platform/nav/NavigationSystem.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavGraph.h"

namespace bl {

BL_REGISTER_SYSTEM(NavigationSystem, SystemOrder::Navigation);

namespace {

template <class T>
void eraseValue(std::vector<T*>& v, T* x) {
  v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

}  // namespace

void NavigationSystem::added(NavAgent& a) { agents_.push_back(&a); }
void NavigationSystem::removed(NavAgent& a) { eraseValue(agents_, &a); }
void NavigationSystem::added(NavGraph& g) { graphs_.push_back(&g); }
void NavigationSystem::removed(NavGraph& g) { eraseValue(graphs_, &g); }

NavGraph* NavigationSystem::graphNear(const Vec3& p) const {
  NavGraph* best = nullptr;
  float bestDistance = 0.f;
  for (NavGraph* g : graphs_) {
    float d = g->distanceTo(p);
    if (!best || d < bestDistance) best = g, bestDistance = d;
  }
  return best;
}

void NavigationSystem::afterUpdate() {
  float dt = engine().time().deltaTime();
  // Walking moves objects only; no agent switches on or off here.
  for (NavAgent* a : agents_) a->walk(dt);
}

}  // namespace bl
