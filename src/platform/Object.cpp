/*
 * Maintains the object tree, its cached world poses and the notices sent to the engine when the
 * tree changes. Local setters end in localMoved, which takes a fresh version and marks the subtree
 * stale; updateWorld recomputes a pose only when a getter next asks for it. World-space setters
 * convert through the parent and then use the local ones. The engine is told of changes only once
 * an object belongs to a scene and has been created.
 */
#include "platform/Object.h"

#include <algorithm>
#include <cassert>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/Engine.h"
#include "platform/Scene.h"

namespace bl {

namespace {
// One counter for every object, so a version read along a parent chain only
// ever grows, even across re-parenting.
uint64_t gTransformCounter = 0;
}  // namespace

Object::~Object() = default;

std::string Object::path() const {
  if (!parent_) return name_;
  return parent_->path() + "/" + name_;
}

bool Object::activeInHierarchy() const {
  for (const Object* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void Object::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (scene_ && created_) engine().activationChanged(*this);
}

Object* Object::child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }

Object* Object::findChild(std::string_view name) const {
  for (auto& c : children_)
    if (c->name_ == name) return c.get();
  return nullptr;
}

Object* Object::findDescendant(std::string_view path) const {
  const Object* o = this;
  // For "a/b" the first pass looks up "a" and leaves "b", and the second leaves an empty path,
  // which ends the loop. A missing part ends it with null; an empty path returns this object.
  while (!path.empty() && o) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    o = o->findChild(part);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Object*>(o);
}

Object& Object::addChild(std::string name) {
  auto owned = std::make_unique<Object>();
  Object& child = *owned;
  child.name_ = std::move(name);
  child.parent_ = this;
  child.scene_ = scene_;
  children_.push_back(std::move(owned));
  if (scene_ && created_ && !scene_->building_) engine().objectCreated(child);
  return child;
}

void Object::setParent(Object* newParent) {
  if (newParent == parent_) return;
  // The walk starts at newParent itself, so making an object its own parent is refused as well.
  for (const Object* p = newParent; p; p = p->parent_) {
    // Moving an object under its own descendant would cut the tree loose.
    if (p == this) {
      if (scene_) engine().log("error: cannot move " + path() + " under its own child " + newParent->path());
      return;
    }
  }
  // Read before the links change, because afterwards the pose would be computed from the new
  // parent. Scale is not carried over: the local scale stays as it was.
  const Vec3 worldPos = position();
  const Quat worldRot = rotation();
  auto& from = parent_ ? parent_->children_ : scene_->roots_;
  auto it = std::find_if(from.begin(), from.end(), [this](auto& p) { return p.get() == this; });
  assert(it != from.end());
  // Ownership is taken out of the old list first; erasing the entry while it still owned this
  // object would destroy it.
  std::unique_ptr<Object> self = std::move(*it);
  from.erase(it);
  parent_ = newParent;
  auto& to = newParent ? newParent->children_ : scene_->roots_;
  to.push_back(std::move(self));
  markWorldStale();
  setPosition(worldPos);
  setRotation(worldRot);
  // Also when the activity stayed: the tree order changed, so the per-frame
  // lists are rebuilt.
  if (scene_ && created_) engine().activationChanged(*this);
}

void Object::setLocalPosition(const Vec3& p) {
  localPosition_ = p;
  localMoved();
}
void Object::setLocalRotation(const Quat& q) {
  localRotation_ = glm::normalize(q);
  localMoved();
}
void Object::setLocalScale(const Vec3& s) {
  localScale_ = s;
  localMoved();
}
Vec3 Object::localEulerAngles() const { return eulerDegreesFromQuat(localRotation_); }
void Object::setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(quatFromEulerDegrees(degrees)); }

// Only this object's local matrix goes stale. Descendants keep theirs and recompute just their
// world pose.
void Object::localMoved() {
  localVersion_ = ++gTransformCounter;
  localStale_ = true;
  markWorldStale();
}

void Object::markWorldStale() {
  if (worldStale_) return;
  worldStale_ = true;
  // The next link is read after the call, so a watcher must not unregister itself inside
  // transformChanged: that clears the link and ends the walk early.
  for (TransformWatcher* w = watchers_; w; w = w->nextWatcher_) w->transformChanged(*this);
  for (auto& c : children_) c->markWorldStale();
}

void Object::updateWorld() const {
  // The same products, in the same order, as composing the chain afresh,
  // so a cached pose is bit for bit the pose a fresh walk would give.
  if (localStale_) {
    localMatrix_ =
        glm::translate(Mat4(1.f), localPosition_) * glm::mat4_cast(localRotation_) * glm::scale(Mat4(1.f), localScale_);
    localStale_ = false;
  }
  const Mat4& local = localMatrix_;
  if (parent_) {
    // Refreshes stale ancestors first, so an up-to-date object never sits below a stale one.
    const World& up = parent_->world();
    world_.matrix = up.matrix * local;
    world_.position = Vec3(up.matrix * Vec4(localPosition_, 1.f));
    world_.rotation = up.rotation * localRotation_;
    // The newest move in the chain wins: local version 5 under a parent at 9 gives 9, and moving
    // this object next gives a higher number.
    world_.version = std::max(localVersion_, up.version);
  } else {
    world_.matrix = local;
    world_.position = localPosition_;
    world_.rotation = localRotation_;
    world_.version = localVersion_;
  }
  worldStale_ = false;
  inverseStale_ = true;
}

const Mat4& Object::worldToLocal() const {
  // Must come before the test below, since refreshing the pose is what marks the inverse stale.
  const Mat4& m = world().matrix;
  if (inverseStale_) {
    inverse_ = glm::inverse(m);
    inverseStale_ = false;
  }
  return inverse_;
}

Vec3 Object::position() const { return world().position; }

Quat Object::rotation() const { return world().rotation; }

void Object::setPosition(const Vec3& world) {
  if (!parent_) return setLocalPosition(world);
  // With an unrotated, unscaled parent at (10, 0, 0), world (12, 0, 0) becomes local (2, 0, 0).
  // The parent's matrix must be invertible.
  setLocalPosition(Vec3(parent_->worldToLocal() * Vec4(world, 1.f)));
}

void Object::setRotation(const Quat& world) {
  if (!parent_) return setLocalRotation(world);
  setLocalRotation(glm::inverse(parent_->rotation()) * world);
}

Vec3 Object::eulerAngles() const { return eulerDegreesFromQuat(rotation()); }

// The link lives in the watcher itself, so a watcher can be registered with only one object at a
// time.
void Object::addTransformWatcher(TransformWatcher& watcher) {
  watcher.nextWatcher_ = watchers_;
  watchers_ = &watcher;
}

void Object::removeTransformWatcher(TransformWatcher& watcher) {
  // Walks the links rather than the nodes, so the head needs no special case. An unregistered
  // watcher is left alone.
  for (TransformWatcher** at = &watchers_; *at; at = &(*at)->nextWatcher_)
    if (*at == &watcher) {
      *at = watcher.nextWatcher_;
      watcher.nextWatcher_ = nullptr;
      return;
    }
}

Component& Object::attach(std::unique_ptr<Component> component, const ClassInfo* info) {
  Component& c = *component;
  c.object_ = this;
  // Without a given info the class is looked up by the component's dynamic type, then replaced by
  // a placeholder if unregistered, so classInfo_ is set before the engine hears of it.
  c.classInfo_ = info ? info : Registry::global().findByType(typeid(c));
  if (!c.classInfo_) c.classInfo_ = &Registry::global().placeholder(typeid(c));
  components_.push_back(std::move(component));
  if (scene_ && created_ && !scene_->building_) engine().componentAttached(c);
  return c;
}

// Needs a scene, which is why callers here test scene_ first.
Engine& Object::engine() const { return scene_->engine(); }

}  // namespace bl
