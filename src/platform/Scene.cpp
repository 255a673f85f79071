/*
 * Owns a scene's root objects and assets, finds them by path, tag or name, and copies object
 * trees. A copy takes two passes: cloneTree builds the objects and components and records which
 * copy stands for which original, then field values are read from the original and decoded into
 * the copy through CopyContext, which redirects references. building_ stays set meanwhile, so
 * addRoot does not announce a half-made object to the engine.
 */
#include "platform/Scene.h"

#include <unordered_map>

#include "platform/Asset.h"
#include "platform/Engine.h"
#include "platform/Reflect.h"

namespace bl {

namespace {

// Resolves the paths a copied field holds: an object inside the original
// maps to its copy, anything else stays the scene's.
class CopyContext : public LoadContext {
 public:
  CopyContext(Scene& scene, const std::unordered_map<const Object*, Object*>& copies)
      : scene_(scene), copies_(copies) {}
  // Must be set before a component's fields are decoded: "./" paths and currentObject dereference
  // it.
  Object* current = nullptr;

  Object* findObject(std::string_view path, std::string& error) override {
    Object* o = nullptr;
    // `current` is an object of the copy, so a "./" path already lands inside the copy and passes
    // the map below unchanged.
    if (path.substr(0, 2) == "./") o = current->findDescendant(path.substr(2));
    else o = scene_.find(path);
    if (!o) {
      error = "no object at \"" + std::string(path) + "\"";
      return nullptr;
    }
    // If the original Door has a field naming "Door/Handle", the path finds the original's Handle
    // and the map swaps in the copied one.
    auto it = copies_.find(o);
    return it == copies_.end() ? o : it->second;
  }
  Asset* findAsset(std::string_view kind, std::string_view name, std::string& error) override {
    Asset* a = scene_.findAsset(kind, name);
    if (!a) error = "no " + std::string(kind) + " named \"" + std::string(name) + "\"";
    return a;
  }
  Object& currentObject() override { return *current; }

 private:
  Scene& scene_;
  const std::unordered_map<const Object*, Object*>& copies_;
};

struct ComponentCopy {
  const Component* from;
  Component* to;
};

}  // namespace

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(engine), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
  // Objects first: components may still look at the assets they use.
  roots_.clear();
  assets_.clear();
}

Object& Scene::addRoot(std::string name) {
  auto owned = std::make_unique<Object>();
  Object& o = *owned;
  o.name_ = std::move(name);
  o.scene_ = this;
  roots_.push_back(std::move(owned));
  if (!building_) engine_.objectCreated(o);
  return o;
}

// Splits at the first slash: "Canvas/Panel/Fill" picks the root Canvas and asks it for
// "Panel/Fill". Only the first root of that name is searched.
Object* Scene::find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (auto& r : roots_) {
    if (r->name() != first) continue;
    if (slash == std::string_view::npos) return r.get();
    return r->findDescendant(path.substr(slash + 1));
  }
  return nullptr;
}

namespace {
// Depth first, parent before children. An inactive or dead object hides its whole subtree, so a
// match is active all the way up to its root.
Object* findTagged(const Object& o, std::string_view tag) {
  if (!o.activeSelf() || !o.alive()) return nullptr;
  if (o.tag() == tag) return const_cast<Object*>(&o);
  for (auto& c : o.children())
    if (Object* t = findTagged(*c, tag)) return t;
  return nullptr;
}
}  // namespace

Object* Scene::findWithTag(std::string_view tag) const {
  for (auto& r : roots_)
    if (Object* t = findTagged(*r, tag)) return t;
  return nullptr;
}

namespace {
// Copies the transform, tag and components of `from`, then recurses into its children. It leaves
// the fields alone, because they may refer to objects that are not cloned yet. The active flag is
// set here for children only; the caller sets it for the root.
void cloneTree(const Object& from, Object& to, std::unordered_map<const Object*, Object*>& copies,
               std::vector<ComponentCopy>& components, Engine& engine) {
  copies[&from] = &to;
  to.setTag(from.tag());
  to.setLocalPosition(from.localPosition());
  to.setLocalRotation(from.localRotation());
  to.setLocalScale(from.localScale());
  for (auto& c : from.components()) {
    const ClassInfo& info = c->classInfo();
    // Abstract classes and registry placeholders have no factory; such a component is logged and
    // left out, and the rest of the tree is still copied.
    if (!info.create) {
      engine.log("error: cannot copy " + std::string(c->typeName()) + " of " + from.path() +
                 ": its class has no factory");
      continue;
    }
    Component& made = to.attach(info.create(), &info);
    made.setEnabled(c->enabled());
    components.push_back({c.get(), &made});
  }
  for (auto& child : from.children()) {
    Object& copy = to.addChild(child->name());
    copy.setActive(child->activeSelf());
    cloneTree(*child, copy, copies, components, engine);
  }
}
}  // namespace

Object& Scene::instantiate(const Object& original, Object* parent, const Vec3& position, const Quat& rotation) {
  // Build the copy unannounced, fill every field, then announce it as one new
  // object tree (onCreated, awake, start queued).
  const bool wasBuilding = building_;
  // The previous value is put back at the end, so a copy made while the scene is already building
  // does not switch announcements on early.
  building_ = true;
  Object& root = parent ? parent->addChild(original.name()) : addRoot(original.name());
  root.setActive(original.activeSelf());
  std::unordered_map<const Object*, Object*> copies;
  std::vector<ComponentCopy> components;
  cloneTree(original, root, copies, components, engine_);
  // Replaces the position and rotation cloneTree copied to the root; the scale stays the
  // original's.
  root.setPosition(position);
  root.setRotation(rotation);

  CopyContext ctx(*this, copies);
  for (auto& cc : components) {
    ctx.current = &cc.to->object();
    for (auto& field : cc.from->classInfo().fields) {
      // A custom field registered without a getter cannot be read back, so the copy keeps what its
      // factory gave it.
      if (!field.get || !field.set) continue;
      std::string err = field.set(*cc.to, field.get(*cc.from), ctx);
      if (!err.empty())
        engine_.log("error: copying field " + field.name + " of " + std::string(cc.to->typeName()) + " on " +
                    cc.to->object().path() + ": " + err);
    }
  }
  building_ = wasBuilding;
  // Under a parent whose created_ is still false, the copy is not announced here.
  if (!building_ && (!parent || parent->created_)) engine_.objectCreated(root);
  return root;
}

void Scene::destroy(Object& object) { engine_.queueDestroy(object); }

void Scene::addAsset(std::unique_ptr<Asset> asset) { assets_.push_back(std::move(asset)); }

// Kind and name must both match, so a texture and a material may share a name. Among equals the
// one added first wins.
Asset* Scene::findAsset(std::string_view kind, std::string_view name) const {
  for (auto& a : assets_)
    if (a->name() == name && kind == a->kind()) return a.get();
  return nullptr;
}

}  // namespace bl
