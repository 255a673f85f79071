#pragma once
// One loaded scene: its name, build index and root objects. Only one scene is
// loaded at a time; loading another unloads this one first.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Object.h"

namespace bl {

class Engine;
class Asset;

class Scene {
 public:
  Scene(Engine& engine, std::string name, int buildIndex);
  ~Scene();

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  Engine& engine() const { return engine_; }

  Object& addRoot(std::string name);
  const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }
  // "Canvas/Panel/Button": first root named "Canvas", then down by name.
  Object* find(std::string_view path) const;
  // First active object (tree order) with this tag; null if none.
  Object* findWithTag(std::string_view tag) const;
  // First object holding a component of type T (active or not).
  template <class T>
  T* findComponent() const {
    for (auto& r : roots_)
      if (auto* t = r->getComponentInChildren<T>()) return t;
    return nullptr;
  }

  // Copies `original` (with children and components, fields copied through
  // the registry) under `parent` (null: a root) at the given world pose. The
  // copy is created awake and started as a new object.
  Object& instantiate(const Object& original, Object* parent, const Vec3& position, const Quat& rotation);
  // Queues `object` for destruction at the end of the frame; handles to it
  // and its components read null at once.
  void destroy(Object& object);

  // Assets owned by this scene (loaded from its file).
  void addAsset(std::unique_ptr<Asset> asset);
  Asset* findAsset(std::string_view kind, std::string_view name) const;
  const std::vector<std::unique_ptr<Asset>>& assets() const { return assets_; }

 private:
  friend class Engine;
  friend class Object;
  Engine& engine_;
  std::string name_;
  int buildIndex_;
  std::vector<std::unique_ptr<Object>> roots_;
  std::vector<std::unique_ptr<Asset>> assets_;
  // True while the scene source fills it: objects are announced afterwards.
  bool building_ = false;
};

}  // namespace bl
