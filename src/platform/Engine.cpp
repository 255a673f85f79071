// One frame runs in a fixed order (input, starts, 50 Hz physics steps,
// updates, routines and delayed calls, late updates, destruction, scene load,
// settings persist); scene loads tear the old scene down before the new one
// is built.
#include "platform/Engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "platform/Behaviour.h"
#include "platform/DelayedCalls.h"
#include "platform/LoggingAds.h"
#include "platform/RoutineScheduler.h"

namespace bl {

// ---- engine state --------------------------------------------------------------

struct Engine::Impl {
  explicit Impl(Engine& e) : routines(e.time_, [&e](const std::string& line) { e.log(line); }), calls(e.time_) {}

  std::unique_ptr<SettingsStore> ownSettings;
  std::unique_ptr<AdsService> ownAds;
  RecordingLinkOpener ownLinks;

  struct SystemSlot {
    std::type_index type;
    int order;
    std::unique_ptr<EngineSystem> system;
  };
  std::vector<SystemSlot> systems;  // sorted by order

  RoutineScheduler routines;
  DelayedCalls calls;

  // Started, active and enabled behaviours in scene-tree order, rebuilt only
  // when the tree changed; `treeVersion` tells a loop that it changed under it.
  std::vector<Behaviour*> active;
  bool listDirty = true;
  uint64_t treeVersion = 0;

  std::vector<Ref<Behaviour>> pendingStart;
  std::vector<Ref<Behaviour>> starting;
  std::vector<Object*> destroyQueue;
  std::vector<Object*> destroying;

  struct PendingLoad {
    bool set = false;
    bool async = false;
    uint64_t requestFrame = 0;
    std::string name;
  } pending;

  double accumulator = 0.0;
  bool inFrame = false;
  bool loading = false;  // inside loadNow: a nested load must wait

  void changed() {
    listDirty = true;
    ++treeVersion;
  }
  template <class F>
  void forEachSystem(F f) {
    for (auto& s : systems) f(*s.system);
  }
  template <class F>
  void forEachBehaviour(Scene* scene, F f);
  void rebuild(Scene* scene);
};

namespace {

void collectActive(Object& o, std::vector<Behaviour*>& out) {
  if (!o.activeSelf() || !o.alive()) return;
  for (auto& c : o.components()) {
    auto* b = dynamic_cast<Behaviour*>(c.get());
    if (b && b->enabled() && b->started()) out.push_back(b);
  }
  for (auto& child : o.children()) collectActive(*child, out);
}

template <class F>
void forEachObject(Object& o, F f) {
  f(o);
  for (size_t i = 0; i < o.childCount(); ++i) forEachObject(*o.child(i), f);
}

}  // namespace

void Engine::Impl::rebuild(Scene* scene) {
  active.clear();
  if (scene)
    for (auto& r : scene->roots()) collectActive(*r, active);
  listDirty = false;
}

template <class F>
void Engine::Impl::forEachBehaviour(Scene* scene, F f) {
  if (listDirty) rebuild(scene);
  const uint64_t version = treeVersion;
  for (size_t i = 0; i < active.size(); ++i) {
    Behaviour* b = active[i];
    // Only a change to the tree during this loop makes the cached flags
    // doubtful; destroyed objects keep their memory until the frame ends.
    if (treeVersion != version && !(b->alive() && b->isActiveAndEnabled())) continue;
    f(*b);
  }
}

// ---- construction ------------------------------------------------------------

Engine::Engine() : Engine(Services{}) {}

Engine::Engine(Services services) : impl_(std::make_unique<Impl>(*this)) {
  if (services.settings) {
    settings_ = services.settings;
  } else {
    impl_->ownSettings = std::make_unique<SettingsStore>();
    settings_ = impl_->ownSettings.get();
  }
  if (services.ads) {
    ads_ = services.ads;
  } else {
    impl_->ownAds = std::make_unique<LoggingAds>(system_);
    ads_ = impl_->ownAds.get();
  }
  system_.setLinkOpener(services.links ? services.links : &impl_->ownLinks);
  sceneSource_ = services.scenes;

  for (auto& f : systemFactories()) {
    auto s = f.create();
    s->engine_ = this;
    impl_->systems.push_back(Impl::SystemSlot{f.type, f.order, std::move(s)});
  }
  std::stable_sort(impl_->systems.begin(), impl_->systems.end(),
                   [](const Impl::SystemSlot& a, const Impl::SystemSlot& b) { return a.order < b.order; });
}

Engine::~Engine() {
  unloadScene();
  impl_->routines.stopAll();
  // Writes made since the last frame still reach the disk at exit.
  settings_->persistIfDirty();
  // Systems go before the rest of the engine they may point into.
  impl_->systems.clear();
}

EngineSystem& Engine::systemByType(std::type_index type) {
  // Asked every frame by many behaviours: the type's own name string first
  // (one compare each), the full name comparison only when that misses.
  for (auto& s : impl_->systems)
    if (s.type.name() == type.name()) return *s.system;
  for (auto& s : impl_->systems)
    if (s.type == type) return *s.system;
  // Asking for a subsystem nobody registered is a build mistake.
  std::fprintf(stderr, "fatal: no engine system of type %s is registered\n", type.name());
  std::abort();
}

// ---- object life -------------------------------------------------------------

void Engine::objectCreated(Object& object) {
  // Pass 1: every component of the new tree learns its fields are final.
  forEachObject(object, [](Object& o) {
    o.created_ = true;
    for (size_t i = 0; i < o.components().size(); ++i) {
      Component& c = *o.components()[i];
      if (c.created_) continue;
      c.created_ = true;
      c.onCreated();
    }
  });
  // Passes 2 and 3: enable and awake whatever is active.
  activationChanged(object);
}

void Engine::componentAttached(Component& component) {
  component.created_ = true;
  component.onCreated();
  activationChanged(component.object());
}

void Engine::enabledChanged(Component& component) {
  if (!component.created_ || !component.alive()) return;
  const bool on = component.isActiveAndEnabled();
  if (on && !component.live_) {
    component.live_ = true;
    component.onEnabled();
    auto* b = dynamic_cast<Behaviour*>(&component);
    if (b && !b->started_) impl_->pendingStart.emplace_back(b);
  } else if (!on && component.live_) {
    component.live_ = false;
    component.onDisabled();
  }
  impl_->changed();
}

void Engine::activationChanged(Object& object) {
  impl_->changed();
  if (!object.alive()) return;
  if (object.activeInHierarchy()) {
    enableTree(object);
    awakeTree(object);
    return;
  }
  forEachObject(object, [](Object& o) {
    for (size_t i = 0; i < o.components().size(); ++i) {
      Component& c = *o.components()[i];
      if (c.live_) {
        c.live_ = false;
        c.onDisabled();
      }
    }
  });
  impl_->routines.stopInactive();
}

// Enabling runs before awake (engine components register with their
// systems), so a behaviour's awake finds its bodies and widgets working.
void Engine::enableTree(Object& object) {
  forEachObject(object, [](Object& o) {
    if (!o.created_ || !o.alive() || !o.activeInHierarchy()) return;
    for (size_t i = 0; i < o.components().size(); ++i) {
      Component& c = *o.components()[i];
      if (c.created_ && c.enabled_ && !c.live_ && c.alive()) {
        c.live_ = true;
        c.onEnabled();
      }
    }
  });
}

void Engine::awakeTree(Object& object) {
  forEachObject(object, [this](Object& o) {
    // An awake above may have deactivated or destroyed this part.
    if (!o.created_ || !o.alive() || !o.activeInHierarchy()) return;
    for (size_t i = 0; i < o.components().size(); ++i) {
      auto* b = dynamic_cast<Behaviour*>(o.components()[i].get());
      if (!b || !b->created_ || !b->alive()) continue;
      if (!b->awoken_) {
        b->awoken_ = true;
        b->awake();
      }
      if (!b->started_ && b->enabled_) impl_->pendingStart.emplace_back(b);
    }
  });
}

void Engine::queueDestroy(Object& object) {
  if (object.pendingDestroy_ || !object.alive()) return;
  object.pendingDestroy_ = true;
  forEachObject(object, [](Object& o) {
    o.markDead();
    for (auto& c : o.components()) c->markDead();
  });
  impl_->routines.stopInactive();
  impl_->calls.dropDead();
  impl_->destroyQueue.push_back(&object);
  impl_->changed();
}

void Engine::tearDown(Object& object) {
  forEachObject(object, [](Object& o) {
    for (auto& c : o.components()) {
      if (c->live_) {
        c->live_ = false;
        c->onDisabled();
      }
    }
  });
  forEachObject(object, [](Object& o) {
    for (auto& c : o.components())
      if (c->created_) c->onDestroyed();
  });
}

// ---- routines and delayed calls ----------------------------------------------

RoutineId Engine::startRoutine(Behaviour& owner, Routine routine) {
  if (!owner.isActiveAndEnabled()) {
    log("warning: routine not started: " + std::string(owner.typeName()) + " on " + owner.object().path() +
        " is not active");
    return 0;
  }
  return impl_->routines.start(owner, std::move(routine));
}

void Engine::stopRoutine(RoutineId id) { impl_->routines.stop(id); }
void Engine::stopRoutinesOf(const Behaviour& owner) { impl_->routines.stopOwnedBy(owner); }

void Engine::invoke(Behaviour& owner, std::string_view op, float seconds) {
  const OpInfo* info = owner.classInfo().findOp(op);
  if (!info) {
    log("error: " + std::string(owner.typeName()) + " on " + owner.object().path() + " has no operation \"" +
        std::string(op) + "\" to call later");
    return;
  }
  if (!owner.alive()) return;
  impl_->calls.add(owner, *info, seconds);
}

void Engine::cancelInvoke(const Behaviour& owner, std::string_view op) { impl_->calls.cancel(owner, op); }

bool Engine::isInvoking(const Behaviour& owner, std::string_view op) const { return impl_->calls.pending(owner, op); }

// ---- scenes ------------------------------------------------------------------

int Engine::buildIndexOf(std::string_view name) const {
  for (size_t i = 0; i < buildOrder_.size(); ++i)
    if (buildOrder_[i] == name) return static_cast<int>(i);
  return -1;
}

bool Engine::checkSceneName(std::string_view name) {
  // An empty build order (tools, tests) accepts any scene its source knows.
  if ((!buildOrder_.empty() && buildIndexOf(name) < 0) || (sceneSource_ && !sceneSource_->contains(name))) {
    system_.log("error: no scene named " + std::string(name) + " in the build order");
    return false;
  }
  return true;
}

bool Engine::checkBuildIndex(int buildIndex) {
  if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= buildOrder_.size()) {
    system_.log("error: no scene with build index " + std::to_string(buildIndex) + " in the build order");
    return false;
  }
  return checkSceneName(buildOrder_[static_cast<size_t>(buildIndex)]);
}

void Engine::requestLoad(std::string name, bool async) {
  auto& p = impl_->pending;
  p.set = true;
  p.async = async;
  p.requestFrame = time_.frameCount();
  p.name = std::move(name);
}

void Engine::loadScene(std::string_view name) {
  if (checkSceneName(name)) requestLoad(std::string(name), false);
}
void Engine::loadScene(int buildIndex) {
  if (checkBuildIndex(buildIndex)) requestLoad(buildOrder_[static_cast<size_t>(buildIndex)], false);
}
void Engine::loadSceneAsync(std::string_view name) {
  if (checkSceneName(name)) requestLoad(std::string(name), true);
}
void Engine::loadSceneAsync(int buildIndex) {
  if (checkBuildIndex(buildIndex)) requestLoad(buildOrder_[static_cast<size_t>(buildIndex)], true);
}

bool Engine::loadSceneNow(std::string_view name, std::string* error) {
  if (!checkSceneName(name)) {
    if (error) *error = "no scene named " + std::string(name) + " in the build order";
    return false;
  }
  if (impl_->inFrame || impl_->loading) {
    // Tearing the scene down under a running handler would free its object.
    log("warning: scene " + std::string(name) + " requested during a frame loads after it");
    requestLoad(std::string(name), false);
    return true;
  }
  impl_->pending.set = false;
  return loadNow(std::string(name), error);
}

bool Engine::loadPending() const { return impl_->pending.set; }

uint64_t Engine::treeVersion() const { return impl_->treeVersion; }

std::string Engine::activeSceneName() const { return scene_ ? scene_->name() : std::string(); }
int Engine::activeSceneBuildIndex() const { return scene_ ? scene_->buildIndex() : -1; }

void Engine::unloadScene() {
  if (!scene_) return;
  Scene& old = *scene_;
  impl_->forEachSystem([&](EngineSystem& s) { s.sceneUnloading(old); });
  impl_->routines.stopAll();
  impl_->calls.clear();
  // Handles read null before any callback runs, so an instance registered
  // by the old scene already counts as none.
  for (auto& r : old.roots())
    forEachObject(*r, [](Object& o) {
      o.markDead();
      for (auto& c : o.components()) c->markDead();
    });
  for (auto& r : old.roots()) tearDown(*r);
  impl_->destroyQueue.clear();
  impl_->pendingStart.clear();
  impl_->active.clear();
  impl_->changed();
  scene_.reset();
}

bool Engine::loadNow(const std::string& name, std::string* error) {
  struct LoadingFlag {
    bool& flag;
    explicit LoadingFlag(bool& f) : flag(f) { flag = true; }
    ~LoadingFlag() { flag = false; }
  } loading(impl_->loading);
  if (!sceneSource_) {
    std::string msg = "no scene source to build " + name;
    log("error: " + msg);
    if (error) *error = msg;
    return false;
  }
  // The new tree is built aside, unannounced: no component is enabled and no
  // behaviour awake until the old scene is gone, so creation-time
  // registrations still see the old instances as dead. A file that cannot be
  // built leaves the current scene playing.
  auto next = std::make_unique<Scene>(*this, name, buildIndexOf(name));
  next->building_ = true;
  std::string err;
  bool built = false;
  try {
    built = sceneSource_->build(name, *next, err);
  } catch (const std::exception& ex) {
    err = ex.what();
  }
  next->building_ = false;
  if (!built) {
    log("error: scene " + name + " could not be built: " + err);
    if (error) *error = err;
    // Its components never started: free them quietly.
    next.reset();
    return false;
  }
  unloadScene();
  scene_ = std::move(next);
  Scene& scene = *scene_;
  for (size_t i = 0; i < scene.roots().size(); ++i)
    forEachObject(*scene.roots()[i], [](Object& o) {
      o.created_ = true;
      for (auto& c : o.components()) {
        if (c->created_) continue;
        c->created_ = true;
        c->onCreated();
      }
    });
  // Enable, then awake, the whole tree in order; a root that an awake adds
  // is announced by addRoot itself.
  const size_t roots = scene.roots().size();
  for (size_t i = 0; i < roots && i < scene.roots().size(); ++i) enableTree(*scene.roots()[i]);
  for (size_t i = 0; i < roots && i < scene.roots().size(); ++i) awakeTree(*scene.roots()[i]);
  impl_->changed();
  impl_->forEachSystem([&](EngineSystem& s) { s.sceneLoaded(scene); });
  return true;
}

void Engine::applyPendingLoad() {
  auto& p = impl_->pending;
  if (!p.set) return;
  // An async request waits one whole frame, as a background load would.
  if (p.async && p.requestFrame >= time_.frameCount()) return;
  p.set = false;
  std::string name = std::move(p.name);
  loadNow(name, nullptr);
}

void Engine::processDestroyQueue() {
  auto& queue = impl_->destroyQueue;
  auto& work = impl_->destroying;
  while (!queue.empty()) {
    work.swap(queue);
    queue.clear();
    // Objects inside a queued tree go with it.
    for (Object* o : work) {
      if (o->parent() && !o->parent()->alive()) continue;
      tearDown(*o);
    }
    for (Object* o : work) {
      if (o->parent() && !o->parent()->alive()) continue;
      auto& siblings = o->parent() ? o->parent()->children_ : scene_->roots_;
      for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == o) {
          siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(i));
          break;
        }
      }
    }
    work.clear();
  }
}

// ---- the frame ---------------------------------------------------------------

void Engine::runFrame(float realSeconds) {
  if (frameHook_) realSeconds = frameHook_(realSeconds);
  Impl& m = *impl_;
  struct FrameFlag {
    bool& flag;
    explicit FrameFlag(bool& f) : flag(f) { flag = true; }
    ~FrameFlag() { flag = false; }
  } inFrame(m.inFrame);

  time_.beginFrame(realSeconds);
  m.forEachSystem([](EngineSystem& s) { s.frameStart(); });

  // Start whatever was created or activated since the last frame.
  if (!m.pendingStart.empty()) {
    m.starting.swap(m.pendingStart);
    m.pendingStart.clear();
    for (auto& ref : m.starting) {
      Behaviour* b = ref.get();
      if (!b || b->started_ || !b->isActiveAndEnabled()) continue;
      b->started_ = true;
      b->start();
    }
    m.starting.clear();
    m.changed();
  }

  // Physics at a fixed 50 Hz of scaled time.
  m.accumulator += time_.deltaTime();
  constexpr double kStep = Time::kFixedDelta;
  constexpr double kEps = 1e-7;
  int steps = 0;
  while (m.accumulator + kEps >= kStep && steps < Time::kMaxStepsPerFrame) {
    m.accumulator -= kStep;
    if (m.accumulator < 0.0) m.accumulator = 0.0;
    ++steps;
    time_.setInFixedStep(true);
    m.forEachBehaviour(scene_.get(), [](Behaviour& b) { b.fixedUpdate(); });
    m.forEachSystem([](EngineSystem& s) { s.fixedStep(static_cast<float>(kStep)); });
    m.forEachSystem([](EngineSystem& s) { s.afterFixedStep(); });
    time_.setInFixedStep(false);
  }
  // A long frame drops the steps it could not run instead of piling them up.
  if (m.accumulator >= kStep) m.accumulator = std::fmod(m.accumulator, kStep);

  m.forEachBehaviour(scene_.get(), [](Behaviour& b) { b.update(); });
  m.forEachSystem([](EngineSystem& s) { s.afterUpdate(); });
  m.routines.resumeDue();
  m.calls.runDue();
  m.forEachBehaviour(scene_.get(), [](Behaviour& b) { b.lateUpdate(); });
  m.forEachSystem([](EngineSystem& s) { s.afterLateUpdate(); });

  processDestroyQueue();
  applyPendingLoad();
  settings_->persistIfDirty();
  m.forEachSystem([](EngineSystem& s) { s.frameEnd(); });
  // The host sets this frame's pointer edges before the call; they end here.
  input_.beginFrame();
}

}  // namespace bl
