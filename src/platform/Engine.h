#pragma once
// The engine model: one loaded scene at a time, the frame loop, time,
// routines and delayed calls, input, the settings store, the system service,
// the ads service and the registered subsystems. It knows nothing of the
// game, of windows or of GPUs; a host calls runFrame() with the frame's
// real duration, and tests do the same with a duration they choose.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/AdsService.h"
#include "platform/EngineSystem.h"
#include "platform/Input.h"
#include "platform/Reflect.h"
#include "platform/Routine.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "platform/System.h"
#include "platform/Time.h"

namespace bl {

class Behaviour;

// Builds a scene by name: the content loader reads content/scenes/NAME.json;
// tests build scenes in code. Returns false with a message when it cannot.
class SceneSource {
 public:
  virtual ~SceneSource() = default;
  virtual bool build(std::string_view name, Scene& scene, std::string& error) = 0;
  // Whether build() knows `name`; checked before the old scene is unloaded,
  // so a load of an unknown scene keeps the current one.
  virtual bool contains(std::string_view /*name*/) const { return true; }
};

// Scenes made by code, for tests and tools.
class CodeSceneSource : public SceneSource {
 public:
  void add(std::string name, std::function<void(Scene&)> build);
  bool build(std::string_view name, Scene& scene, std::string& error) override;
  bool contains(std::string_view name) const override;

 private:
  std::vector<std::pair<std::string, std::function<void(Scene&)>>> builders_;
};

class Engine {
 public:
  // Services the engine does not own; null ones get in-memory defaults
  // (memory settings store, recording ads, recording link opener).
  struct Services {
    SettingsStore* settings = nullptr;
    AdsService* ads = nullptr;
    LinkOpener* links = nullptr;
    SceneSource* scenes = nullptr;
  };
  Engine();
  explicit Engine(Services services);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Time& time() { return time_; }
  Input& input() { return input_; }
  System& system() { return system_; }
  SettingsStore& settings() { return *settings_; }
  AdsService& ads() { return *ads_; }
  void log(std::string_view line) { system_.log(line); }

  template <class T>
  T& system() {
    return static_cast<T&>(systemByType(typeid(T)));
  }

  // Scenes. Loads requested during a frame take effect after it (the rest of
  // the handler runs and its key writes are stored); the old scene is
  // unloaded before any object of the new one is created. An unknown name or
  // index logs an error naming it and keeps the current scene.
  void setSceneSource(SceneSource* source) { sceneSource_ = source; }
  void setBuildOrder(std::vector<std::string> order) { buildOrder_ = std::move(order); }
  const std::vector<std::string>& buildOrder() const { return buildOrder_; }
  int buildIndexOf(std::string_view name) const;  // -1 when not in the order
  void loadScene(std::string_view name);
  void loadScene(int buildIndex);
  // Asynchronous: takes effect at the end of the next frame.
  void loadSceneAsync(std::string_view name);
  void loadSceneAsync(int buildIndex);
  // Loads at once, outside a frame (runner, tests). False on failure.
  bool loadSceneNow(std::string_view name, std::string* error = nullptr);
  bool loadPending() const;

  Scene* activeScene() const { return scene_.get(); }
  std::string activeSceneName() const;
  int activeSceneBuildIndex() const;

  // One frame of `realSeconds` (the scaled duration follows the time scale).
  void runFrame(float realSeconds);

  // Called first thing in every runFrame, before the frame begins, with the
  // duration it was given; the frame runs with the duration it returns.
  // Input recording and replay sit here: they see (or set) the input just
  // as the frame will read it, whichever host called runFrame.
  using FrameHook = std::function<float(float realSeconds)>;
  void setFrameHook(FrameHook hook) { frameHook_ = std::move(hook); }

  // Grows whenever objects or components are created, destroyed, moved in
  // the tree, activated, deactivated, enabled or disabled, or a scene loads.
  // A system that walks the scene can cache what it found until this moves.
  uint64_t treeVersion() const;

  // Scene plumbing used by Scene/Object/Behaviour.
  void objectCreated(Object& object);  // awake its behaviours, queue start
  void activationChanged(Object& object);
  void componentAttached(Component& component);  // onCreated, then enable/awake if active
  void enabledChanged(Component& component);
  void queueDestroy(Object& object);
  RoutineId startRoutine(Behaviour& owner, Routine routine);
  void stopRoutine(RoutineId id);
  void stopRoutinesOf(const Behaviour& owner);
  void invoke(Behaviour& owner, std::string_view op, float seconds);
  void cancelInvoke(const Behaviour& owner, std::string_view op);
  bool isInvoking(const Behaviour& owner, std::string_view op) const;

 private:
  EngineSystem& systemByType(std::type_index type);
  bool checkSceneName(std::string_view name);
  bool checkBuildIndex(int buildIndex);
  void enableTree(Object& object);
  void awakeTree(Object& object);
  void requestLoad(std::string name, bool async);
  bool loadNow(const std::string& name, std::string* error);
  void unloadScene();
  void processDestroyQueue();
  void applyPendingLoad();
  static void tearDown(Object& object);
  struct Impl;
  std::unique_ptr<Impl> impl_;

  Time time_;
  Input input_;
  System system_;
  SettingsStore* settings_ = nullptr;
  AdsService* ads_ = nullptr;
  SceneSource* sceneSource_ = nullptr;
  std::vector<std::string> buildOrder_;
  std::unique_ptr<Scene> scene_;
  FrameHook frameHook_;
};

}  // namespace bl
