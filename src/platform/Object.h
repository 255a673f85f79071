#pragma once
// A scene object: name, tag, active flag, transform, children, components.
// Objects are owned by their parent (or their scene, at the root); code keeps
// Ref<Object> handles, never raw pointers across frames.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace bl {

class Scene;
class Engine;
class Object;

// Hears when an object's world pose changes: the object, an ancestor or its
// parent link moved. The call comes when the pose goes stale from a pose
// that was read since (any world getter reads it), so a watcher reads the
// pose once it acts on a call (the physics world does when it places the
// body) and hears of the next change again. Watchers live as long as they
// are registered; unregister before the watcher or the object goes.
class TransformWatcher {
 public:
  virtual void transformChanged(Object& object) = 0;

 protected:
  ~TransformWatcher() = default;

 private:
  friend class Object;
  TransformWatcher* nextWatcher_ = nullptr;
};

class Object : public Lifetime {
 public:
  ~Object();

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  // Path from the scene root, names joined by '/', for messages and scripts.
  std::string path() const;

  // Activation. Deactivating stops per-frame calls, routines and physics of
  // the object and all its children.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void setActive(bool active);

  // Tree.
  Object* parent() const { return parent_; }
  size_t childCount() const { return children_.size(); }
  Object* child(size_t index) const;                    // null when out of range
  Object* findChild(std::string_view name) const;       // direct child by name
  Object* findDescendant(std::string_view path) const;  // "a/b/c" below this
  const std::vector<std::unique_ptr<Object>>& children() const { return children_; }
  // Creates an empty child (active, identity transform).
  Object& addChild(std::string name);
  // Moves this object under `newParent` (null: scene root), keeping its
  // world pose.
  void setParent(Object* newParent);

  // Transform. Local values are relative to the parent.
  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void setLocalPosition(const Vec3& p);
  void setLocalRotation(const Quat& q);
  void setLocalScale(const Vec3& s);
  Vec3 localEulerAngles() const;
  void setLocalEulerAngles(const Vec3& degrees);

  Vec3 position() const;  // world
  Quat rotation() const;  // world
  void setPosition(const Vec3& world);
  void setRotation(const Quat& world);
  Vec3 eulerAngles() const;  // world, degrees
  Vec3 forward() const { return rotation() * kForward; }
  Vec3 right() const { return rotation() * kRight; }
  Vec3 up() const { return rotation() * kUp; }
  Mat4 localToWorld() const { return world().matrix; }
  // Bumped whenever code moves this object or an ancestor (or re-parents
  // it): a reader can tell whether the pose it saw is still the pose.
  uint64_t transformVersion() const { return world().version; }

  // Watchers of the world pose (see TransformWatcher).
  void addTransformWatcher(TransformWatcher& watcher);
  void removeTransformWatcher(TransformWatcher& watcher);

  // Components.
  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  // getComponent<T>() remembered in `found`, for lookups made every frame:
  // searched again only while there is none or once the one found is gone.
  template <class T>
  T* getComponent(Ref<T>& found) const {
    if (T* t = found.get()) return t;
    found = Ref<T>(getComponent<T>());
    return found.get();
  }
  template <class T>
  T* getComponentInChildren() const;  // this object first, then depth-first
  template <class T, class... Args>
  T* addComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    attach(std::move(owned), classInfoOf<T>());
    return raw;
  }
  // Adds a component made by the registry (scene loader path).
  Component& attach(std::unique_ptr<Component> component, const ClassInfo* info);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  Scene* scene() const { return scene_; }
  Engine& engine() const;

 private:
  friend class Scene;
  friend class Engine;
  template <class T>
  static const ClassInfo* classInfoOf();

  // The world pose, kept until this object or an ancestor moves. A stale
  // object's whole subtree is stale too, so marking stops at the first
  // object that already is.
  struct World {
    Mat4 matrix{1.f};
    Vec3 position{0.f};
    Quat rotation{1.f, 0.f, 0.f, 0.f};
    uint64_t version = 0;
  };
  const World& world() const {
    if (worldStale_) updateWorld();
    return world_;
  }
  void updateWorld() const;
  const Mat4& worldToLocal() const;
  void localMoved();
  void markWorldStale();

  std::string name_;
  std::string tag_;
  bool activeSelf_ = true;
  Object* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Vec3 localPosition_{0.f};
  Quat localRotation_{1.f, 0.f, 0.f, 0.f};
  Vec3 localScale_{1.f};
  uint64_t localVersion_ = 0;
  mutable World world_;
  // The local transform as a matrix, kept until this object itself moves: a
  // part riding on a moving car composes only its parent's pose afresh.
  mutable Mat4 localMatrix_{1.f};
  mutable bool localStale_ = true;
  mutable Mat4 inverse_{1.f};  // of world_.matrix, while inverseStale_ is false
  mutable bool worldStale_ = true;
  mutable bool inverseStale_ = true;
  TransformWatcher* watchers_ = nullptr;
  bool pendingDestroy_ = false;
  // Announced to the engine (components created, behaviours may awake).
  bool created_ = false;
};

template <class T>
T* Object::getComponentInChildren() const {
  if (auto* t = getComponent<T>()) return t;
  for (auto& c : children_)
    if (auto* t = c->getComponentInChildren<T>()) return t;
  return nullptr;
}

}  // namespace bl

#include "platform/Reflect.h"

template <class T>
const bl::ClassInfo* bl::Object::classInfoOf() {
  return bl::Registry::global().findByType(typeid(T));
}
