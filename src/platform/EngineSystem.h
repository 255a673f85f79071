#pragma once
// A subsystem the frame loop drives (physics, UI, audio, animation,
// navigation, vehicle kit). Each registers a factory with
// BL_REGISTER_SYSTEM(Type, SystemOrder::...); every Engine then owns one
// instance, reached with engine.system<Type>(). Hooks run in the order of
// SystemOrder (lowest first), where each system's place is explained.
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "platform/SystemOrder.h"

namespace bl {

class Engine;
class Scene;
class Object;

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;

  // Frame order (see Engine::runFrame):
  virtual void frameStart() {}             // after input arrived: UI hit test, input merge
  virtual void fixedStep(float /*dt*/) {}  // after behaviours' fixedUpdate: the physics step
  virtual void afterFixedStep() {}         // trigger and collision callbacks
  virtual void afterUpdate() {}            // after behaviours' update: button clicks, animation, agents
  virtual void afterLateUpdate() {}        // after behaviours' lateUpdate: cameras, audio sync
  virtual void frameEnd() {}               // after destruction and scene loads

  // Scene life: a scene was built and is about to start / is being unloaded
  // (before any of its objects is destroyed).
  virtual void sceneLoaded(Scene& /*scene*/) {}
  virtual void sceneUnloading(Scene& /*scene*/) {}

  Engine& engine() const { return *engine_; }

 private:
  friend class Engine;
  Engine* engine_ = nullptr;
};

struct SystemFactory {
  std::type_index type;
  int order;
  std::function<std::unique_ptr<EngineSystem>()> create;
};

std::vector<SystemFactory>& systemFactories();

template <class T>
bool registerSystem(SystemOrder order) {
  systemFactories().push_back(
      SystemFactory{typeid(T), static_cast<int>(order), [] { return std::unique_ptr<EngineSystem>(new T()); }});
  return true;
}

}  // namespace bl

#define BL_REGISTER_SYSTEM(Type, order) \
  static const bool BL_CONCAT(blSystemRegistered_, __LINE__) = ::bl::registerSystem<Type>(order)
