/*
 * Walks a parsed document recursively and creates objects and components on the way, but puts
 * their field values aside as jobs that point into the document. Prefab entries detour through the
 * document cache and rejoin the same walk with an origin of their own, so a later path lookup
 * knows which file wrote it. finish() then builds the gathered assets, runs the jobs in the order
 * they were queued and validates the components. The documents, origins and components must
 * therefore stay where they are until finish() returns. Faults are gathered and the walk goes on;
 * nothing already added to the scene is rolled back.
 */
#include "content/SceneBuilder.h"

#include <algorithm>
#include <exception>

#include "content/ContentFiles.h"
#include "content/DocumentCache.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/render/Model.h"

namespace bl {

namespace {

// The keys a plain object entry may hold; the root inside a prefab file is checked against the
// same list. At namespace scope the array behind an initializer_list lives as long as the list
// itself.
const std::initializer_list<std::string_view> kObjectKeys = {"name",     "tag",   "active",     "position",
                                                             "rotation", "scale", "components", "children"};
// An object's keys plus "prefab" and "overrides", since an instance can add to and restyle what
// the prefab gives.
const std::initializer_list<std::string_view> kInstanceKeys = {
    "prefab", "name", "tag", "active", "position", "rotation", "scale", "components", "children", "overrides"};
const std::initializer_list<std::string_view> kSceneKeys = {"assets",  "materials", "textures",
                                                            "sprites", "clips",     "objects"};
// Differs from a scene's keys in one place: a single "object" instead of the "objects" array.
const std::initializer_list<std::string_view> kPrefabKeys = {"object",   "assets",  "materials",
                                                             "textures", "sprites", "clips"};

std::string quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

// "child 2 of 'Canvas/Panel'" / "object 3": where an entry sits before it
// has a name of its own.
std::string slotName(const Object* parent, size_t index) {
  // A null parent means a root of the scene. The index counts from 0, as in the array.
  return parent ? "child " + std::to_string(index) + " of " + quoted(parent->path())
                : "object " + std::to_string(index);
}

}  // namespace

// `docs` and `scene` are kept by reference and must outlive the builder.
SceneBuilder::SceneBuilder(DocumentCache& docs, Scene& scene, std::string file)
    : docs_(docs), scene_(scene), file_(std::move(file)) {}

// With a limit of 200, messages 1 to 200 are kept, the 201st is replaced by the closing notice,
// and from then on the size is 201, so both tests fail and the rest is dropped. The list is never
// empty after a fault, which is what finish() relies on.
void SceneBuilder::error(std::string message) {
  if (errors_.size() < kMaxErrors) errors_.push_back(std::move(message));
  else if (errors_.size() == kMaxErrors) errors_.push_back(file_ + ": more errors not shown");
}

bool SceneBuilder::checkKeys(const Value& entry, std::initializer_list<std::string_view> allowed,
                             const std::string& where) {
  // The wrapping lambda is a temporary, but it lives until the call returns, which is as long as
  // Place needs it.
  return checkKeys(entry, allowed, [&where] { return where; });
}

// Goes through the whole map, so several misspelt keys are reported in one run. The callers here
// ignore the result: an unknown key fails the load through errors_, while the known keys are still
// read.
bool SceneBuilder::checkKeys(const Value& entry, std::initializer_list<std::string_view> allowed, const Place& where) {
  bool ok = true;
  for (const auto& [key, value] : entry.asMap()) {
    if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
    error(where() + ": unknown key \"" + key + "\"");
    ok = false;
  }
  return ok;
}

bool SceneBuilder::buildScene(const Value& doc) {
  if (!doc.isMap()) {
    error(file_ + ": " + codec::expected("a JSON object at the top", doc));
    return false;
  }
  checkKeys(doc, kSceneKeys, file_);
  // Jobs keep pointers to origins. A deque does not move its elements on emplace_back, so these
  // stay valid while prefabs add more. The null base makes object paths start at the scene's
  // roots.
  const Origin& origin = origins_.emplace_back(Origin{file_, nullptr});
  std::vector<std::string> assetErrors;
  assets_.collect(doc, file_, assetErrors);
  for (auto& e : assetErrors) error(std::move(e));
  // The scene's own tables are collected before the asset files it names; prefabs add theirs
  // during the walk. Nothing is built from them until finish().
  if (const Value* list = doc.find("assets")) readAssetFiles(*list, file_);
  if (const Value* objects = doc.find("objects"))
    buildObjects(*objects, nullptr, origin, [this] { return file_ + ": \"objects\""; });
  return finish();
}

// Wraps the path in a made-up instance entry, so a prefab checked alone takes the same route as
// one placed in a scene. The entry is a temporary, which works because it holds only "prefab": no
// components or overrides, so no job points into it.
bool SceneBuilder::buildPrefab(std::string_view path) {
  const Origin& origin = origins_.emplace_back(Origin{file_, nullptr});
  Value::Map instance;
  instance.emplace("prefab", Value(std::string(path)));
  placePrefab(Value(std::move(instance)), nullptr, origin, [] { return std::string("prefab"); });
  return finish();
}

// Accepts one name or an array of names; a bad one is reported and the others are still read. The
// name "ui/common" becomes "assets/ui/common.json" for the cache and
// "content/assets/ui/common.json" in messages.
void SceneBuilder::readAssetFiles(const Value& list, const std::string& file) {
  std::vector<const Value*> names;
  if (list.isArray())
    for (const auto& v : list.asArray()) names.push_back(&v);
  else names.push_back(&list);
  for (const Value* name : names) {
    if (!name->isString()) {
      error(file + ": \"assets\": " + codec::expected("the name of an asset file", *name));
      continue;
    }
    std::string where = file + ": assets '" + name->asString() + "'";
    std::string relative = "assets/" + name->asString() + ".json";
    std::string readError;
    // The path test comes first, so a name that could lead out of the folder never reaches the
    // cache. In that case readError stays empty, which is how the message below tells the two
    // failures apart.
    const Value* doc = ContentFiles::isSafeRelativePath(name->asString()) ? docs_.get(relative, readError) : nullptr;
    if (!doc) {
      error(where + ": " + (readError.empty() ? "not a plain file name" : readError));
      continue;
    }
    std::string label = "content/" + relative;
    if (!doc->isMap()) {
      error(label + ": " + codec::expected("a JSON object at the top", *doc));
      continue;
    }
    for (const auto& [key, value] : doc->asMap())
      if (!AssetTables::isTableKey(key)) error(label + ": unknown key \"" + key + "\"");
    std::vector<std::string> assetErrors;
    assets_.collect(*doc, label, assetErrors);
    for (auto& e : assetErrors) error(std::move(e));
  }
}

void SceneBuilder::buildObjects(const Value& list, Object* parent, const Origin& origin, const Place& where) {
  if (!list.isArray()) {
    error(where() + ": " + codec::expected("an array of objects", list));
    return;
  }
  // The count is tested with <= so that one object too many still reaches createObject(), which
  // reports it and raises the count to kMaxObjects + 1. That ends this loop and the loops of all
  // enclosing lists.
  for (size_t i = 0; i < list.asArray().size() && objectCount_ <= kMaxObjects; ++i) {
    const Value& entry = list.asArray()[i];
    auto slot = [parent, i] { return slotName(parent, i); };
    if (!entry.isMap()) {
      error(origin.file + ": " + slot() + ": " + codec::expected("an object entry", entry));
      continue;
    }
    // The presence of the key decides, whatever its value: an entry with "prefab": 5 goes to
    // placePrefab() and gets the message about a prefab path.
    if (entry.find("prefab")) placePrefab(entry, parent, origin, slot);
    else buildObject(entry, parent, origin, slot);
  }
}

// Makes the bare object, or reports why not and returns null; callers then skip the whole subtree.
// A name given by the instance is taken even when it is unfit, so it is reported rather than
// covered up by the prefab's own name. `slot` places the messages as long as there is no usable
// name.
Object* SceneBuilder::createObject(const Value& entry, Object* parent, const Origin& origin, const Place& slot,
                                   const Value* instance) {
  const Value* name = instance && instance->find("name") ? instance->find("name") : entry.find("name");
  if (!name) {
    error(origin.file + ": " + slot() + ": an object needs a \"name\"");
    return nullptr;
  }
  // A '/' separates the steps of an object path, so a name that held one could not be looked up.
  if (!name->isString() || name->asString().empty() || name->asString().find('/') != std::string::npos) {
    error(origin.file + ": " + slot() + ": \"name\": " +
          (name->isString() ? "a name is not empty and holds no '/'" : codec::expected("a string", *name)));
    return nullptr;
  }
  // The count first: past it, nothing more is looked at.
  if (objectCount_ >= kMaxObjects) {
    // Only the attempt that finds the count exactly at the limit reports; the increment takes it
    // past, so later attempts fail silently.
    if (objectCount_++ == kMaxObjects)
      error(file_ + ": more than " + std::to_string(kMaxObjects) + " objects (prefabs included)");
    return nullptr;
  }
  const std::string& n = name->asString();
  // insert() both tests and reserves the name. Siblings share the set of their parent whether they
  // come from a prefab or from the instance's own "children", so a clash between the two is found
  // as well.
  if (!names_[parent].insert(n).second) {
    error(origin.file + ": object " + quoted(parent ? parent->path() + "/" + n : n) +
          ": duplicate name (the names of siblings must be unique)");
    return nullptr;
  }
  ++objectCount_;
  return parent ? &parent->addChild(n) : &scene_.addRoot(n);
}

// The object must exist before its children are read, because they attach to it and their messages
// use its path. Its own components are queued before those of its children.
Object* SceneBuilder::buildObject(const Value& entry, Object* parent, const Origin& origin, const Place& slot) {
  checkKeys(entry, kObjectKeys, [&] { return origin.file + ": " + slot(); });
  Object* object = createObject(entry, parent, origin, slot, nullptr);
  if (!object) return nullptr;
  applyCommon(entry, *object, origin);
  if (const Value* list = entry.find("components")) addComponents(*list, *object, origin);
  if (const Value* list = entry.find("children"))
    buildObjects(*list, object, origin,
                 [&] { return origin.file + ": object " + quoted(object->path()) + " \"children\""; });
  return object;
}

// Expands one instance: first everything the prefab file gives, read with the `inner` origin, then
// what the placing entry adds, read with the caller's `origin`. Since jobs run in queue order,
// overrides queued last replace the prefab's values, and those of an outer prefab replace those of
// a prefab nested in it.
Object* SceneBuilder::placePrefab(const Value& entry, Object* parent, const Origin& origin, const Place& slot) {
  std::string where = origin.file + ": " + slot();
  checkKeys(entry, kInstanceKeys, where);
  const Value* prefab = entry.find("prefab");
  if (!prefab->isString() || !ContentFiles::isSafeRelativePath(prefab->asString())) {
    error(where + ": \"prefab\": " +
          (prefab->isString() ? "\"" + prefab->asString() + "\" is not a path under prefabs/"
                              : codec::expected("a prefab path", *prefab)));
    return nullptr;
  }
  const std::string& path = prefab->asString();
  where += ": prefab '" + path + "'";
  // The stack holds the prefabs being expanded right now. If A places B and B places A, the second
  // A is found here while the stack is [A, B]. Two instances of A side by side are fine, as the
  // first is popped before the second begins.
  if (std::find(prefabStack_.begin(), prefabStack_.end(), path) != prefabStack_.end()) {
    error(where + ": the prefab contains itself");
    return nullptr;
  }
  // With a limit of 8, the eighth level is entered with 7 on the stack and a ninth is refused.
  if (static_cast<int>(prefabStack_.size()) >= kMaxPrefabNesting) {
    error(where + ": prefabs nested deeper than " + std::to_string(kMaxPrefabNesting) + " levels");
    return nullptr;
  }
  std::string relative = "prefabs/" + path + ".json";
  std::string readError;
  const Value* doc = docs_.get(relative, readError);
  if (!doc) {
    error(where + ": " + readError);
    return nullptr;
  }
  std::string label = "content/" + relative;
  // Names the scene that led to this prefab. When the prefab is built alone, both labels are the
  // same and the suffix is left out.
  if (label != file_) label += " (in " + file_ + ")";
  const Value* root = doc->isMap() ? doc->find("object") : nullptr;
  if (!root || !root->isMap()) {
    error(label + ": a prefab file holds one object tree under \"object\"");
    return nullptr;
  }
  checkKeys(*doc, kPrefabKeys, label);
  // The root is made by createObject() directly, which does not expand prefabs, so a "prefab" key
  // here is refused.
  if (root->find("prefab")) {
    error(label + ": the root of a prefab cannot itself be a prefab (place it as a child)");
    return nullptr;
  }
  checkKeys(*root, kObjectKeys, label + ": root");

  Origin& inner = origins_.emplace_back(Origin{label, nullptr});
  std::vector<std::string> assetErrors;
  assets_.collect(*doc, label, assetErrors);
  for (auto& e : assetErrors) error(std::move(e));
  if (const Value* list = doc->find("assets")) readAssetFiles(*list, label);

  // The entry is passed as the instance, so two placements of one prefab can carry different names
  // under the same parent.
  Object* object = createObject(*root, parent, inner, slot, &entry);
  if (!object) return nullptr;
  // The base is known only now. It must be set before the jobs run, since findObject() resolves
  // the prefab's paths from it.
  inner.base = object;
  prefabStack_.push_back(path);
  // Each call sets only the keys its entry holds. With a root at position [0, 0, 0] and scale [2,
  // 2, 2] and an instance that gives position [5, 0, 0], the object ends at [5, 0, 0] with scale
  // 2.
  applyCommon(*root, *object, inner);
  applyCommon(entry, *object, origin);  // the instance's name and pose win
  if (const Value* list = root->find("components")) addComponents(*list, *object, inner);
  if (const Value* list = root->find("children"))
    buildObjects(*list, object, inner, [&] { return label + ": object " + quoted(object->path()) + " \"children\""; });
  // Popped before the instance's own children are read: they are written in the placing file, so
  // they may place this same prefab again without counting as part of it.
  prefabStack_.pop_back();
  if (const Value* list = entry.find("components")) addComponents(*list, *object, origin);
  if (const Value* list = entry.find("children"))
    buildObjects(*list, object, origin,
                 [&] { return origin.file + ": object " + quoted(object->path()) + " \"children\""; });
  // Comes last so that a path can also reach objects and components the instance has just added.
  if (const Value* list = entry.find("overrides")) addOverrides(*list, *object, origin);
  return object;
}

// Sets what an object entry says about the object itself. A missing key leaves the present value
// alone, which lets placePrefab() lay one entry over another. A bad value is reported and not
// applied, and the remaining keys are still read.
void SceneBuilder::applyCommon(const Value& entry, Object& object, const Origin& origin) {
  auto where = [&](const char* key) {
    return origin.file + ": object " + quoted(object.path()) + " field '" + key + "': ";
  };
  if (const Value* tag = entry.find("tag")) {
    if (tag->isString()) object.setTag(tag->asString());
    else error(where("tag") + codec::expected("a string", *tag));
  }
  // Shared by the three vectors; it is read only after decodeFloats() has returned an empty
  // string, meaning success.
  float f[3];
  if (const Value* v = entry.find("position")) {
    std::string err = codec::decodeFloats(*v, f, 3, "[x, y, z]");
    if (err.empty()) object.setLocalPosition(Vec3(f[0], f[1], f[2]));
    else error(where("position") + err);
  }
  if (const Value* v = entry.find("rotation")) {
    std::string err = codec::decodeFloats(*v, f, 3, "Euler angles [x, y, z] in degrees");
    if (err.empty()) object.setLocalRotation(quatFromEulerDegrees(Vec3(f[0], f[1], f[2])));
    else error(where("rotation") + err);
  }
  if (const Value* v = entry.find("scale")) {
    std::string err = codec::decodeFloats(*v, f, 3, "[x, y, z]");
    if (err.empty()) object.setLocalScale(Vec3(f[0], f[1], f[2]));
    else error(where("scale") + err);
  }
  if (const Value* active = entry.find("active")) {
    if (active->isBool()) object.setActive(active->asBool());
    else error(where("active") + codec::expected("a bool", *active));
  }
}

// Creates and attaches the components at once but leaves their fields to runJob(), because a field
// may name an object that does not exist yet. An entry with an unusable type is skipped and the
// next one is read.
void SceneBuilder::addComponents(const Value& list, Object& object, const Origin& origin) {
  // The messages' places, spelled out only for a message.
  auto where = [&] { return origin.file + ": object " + quoted(object.path()); };
  if (!list.isArray()) {
    error(where() + " \"components\": " + codec::expected("an array of components", list));
    return;
  }
  for (size_t i = 0; i < list.asArray().size(); ++i) {
    const Value& entry = list.asArray()[i];
    const Value* type = entry.find("type");
    if (!type || !type->isString()) {
      error(where() + " component " + std::to_string(i) + ": a component needs its class as \"type\"");
      continue;
    }
    auto prefix = [&] { return where() + " component " + quoted(type->asString()); };
    const ClassInfo* info = findClass(type->asString());
    if (!info) {
      error(prefix() + ": no such class");
      continue;
    }
    if (!info->create) {
      error(prefix() + ": an abstract class cannot be placed");
      continue;
    }
    Component& component = object.attach(info->create(), info);
    // Noted for the checks in finish(), which must wait until every job has run.
    created_.push_back(&component);
    if (const Value* enabled = entry.find("enabled")) {
      if (enabled->isBool()) component.setEnabled(enabled->asBool());
      else error(prefix() + " field 'enabled': " + codec::expected("a bool", *enabled));
    }
    // An empty `single` marks a job for all the fields. The job keeps the entry's address, so the
    // document has to outlive finish().
    jobs_.push_back(FieldJob{&component, &entry, {}, &origin});
  }
}

// An unknown class is remembered too, as null, so the registry is asked once for each name, found
// or not.
const ClassInfo* SceneBuilder::findClass(const std::string& name) {
  auto it = classes_.find(name);
  if (it == classes_.end()) it = classes_.emplace(name, Registry::global().find(name)).first;
  return it->second;
}

// Turns each override into a job for one field. Path, component and field are all checked here,
// while the message can still say which override is meant; runJob() then relies on the field being
// there.
void SceneBuilder::addOverrides(const Value& list, Object& root, const Origin& origin) {
  std::string where = origin.file + ": object " + quoted(root.path()) + " \"overrides\"";
  if (!list.isArray()) {
    error(where + ": " + codec::expected("an array of overrides", list));
    return;
  }
  for (size_t i = 0; i < list.asArray().size(); ++i) {
    const Value& o = list.asArray()[i];
    std::string at = where + " " + std::to_string(i);
    if (!o.isMap()) {
      error(at + ": " + codec::expected("{\"path\", \"type\", \"field\", \"value\"}", o));
      continue;
    }
    checkKeys(o, {"path", "type", "field", "value"}, at);
    const Value* path = o.find("path");
    const Value* type = o.find("type");
    const Value* field = o.find("field");
    const Value* value = o.find("value");
    if (!type || !type->isString() || !field || !field->isString() || !value || (path && !path->isString())) {
      error(at + ": an override needs \"type\" and \"field\" strings and a \"value\" (\"path\" a string)");
      continue;
    }
    std::string p = path ? path->asString() : std::string();
    // A missing or empty "path" means the root of the instance.
    Object* target = p.empty() ? &root : root.findDescendant(p);
    if (!target) {
      error(at + ": no object \"" + p + "\" in the prefab");
      continue;
    }
    Component* component = nullptr;
    for (const auto& c : target->components())
      if (c->typeName() == type->asString()) {
        // The first component of that exact class is taken; a second one of the same class on the
        // object cannot be addressed.
        component = c.get();
        break;
      }
    if (!component) {
      error(origin.file + ": object " + quoted(target->path()) + " component " + quoted(type->asString()) +
            ": the prefab has no such component there");
      continue;
    }
    if (!component->classInfo().findField(field->asString())) {
      error(origin.file + ": object " + quoted(target->path()) + " component " + quoted(type->asString()) + " field " +
            quoted(field->asString()) + ": no such field");
      continue;
    }
    // Here `fields` is the bare value, not a map of fields, and the origin is the file that wrote
    // the override, so object paths in the value are read from that file's point of view.
    jobs_.push_back(FieldJob{component, value, field->asString(), &origin});
  }
}

// Fills one component, or one field of it. The current object and origin are set first, because
// field.set() gets this builder as its context and can call back into findObject() and
// currentObject().
void SceneBuilder::runJob(const FieldJob& job) {
  current_ = &job.component->object();
  currentOrigin_ = job.origin;
  const ClassInfo& info = job.component->classInfo();
  // Spelled out only for a message.
  auto prefix = [&] {
    return job.origin->file + ": object " + quoted(current_->path()) + " component " + quoted(info.name);
  };
  auto set = [&](const FieldInfo& field, const Value& value) {
    std::string err;
    try {
      err = field.set(*job.component, value, *this);
    } catch (const std::exception& e) {
      // A throwing setter counts as a bad value, so the remaining fields and jobs still run.
      err = e.what();
    }
    if (!err.empty()) error(prefix() + " field " + quoted(field.name) + ": " + err);
    // A bad value has its own message; null, also as an override, gives nothing.
    if (value.isNull()) given_.erase({job.component, &field});
    else given_.emplace(job.component, &field);
  };
  if (!job.single.empty()) {
    set(*info.findField(job.single), *job.fields);
    return;
  }
  // Fields are set in the order the class lists them, not in the file's order. Keys that match no
  // field are looked for afterwards.
  for (const auto& field : info.fields)
    if (const Value* value = job.fields->find(field.name)) set(field, *value);
  for (const auto& [key, value] : job.fields->asMap())
    if (key != "type" && key != "enabled" && !info.findField(key))
      error(prefix() + " field " + quoted(key) + ": no such field");
}

// Assets come first so that findAsset() can find them while fields are filled. Validation waits
// for all the jobs, so a component is judged with its overrides applied. The result also counts
// the faults of the first pass, since both share errors_.
bool SceneBuilder::finish() {
  std::vector<std::string> assetErrors;
  assets_.build(scene_, assetErrors);
  for (auto& e : assetErrors) error(std::move(e));
  for (const auto& job : jobs_) runJob(job);
  current_ = nullptr;
  for (Component* component : created_) {
    // validate() may count on the required fields: it runs only with them.
    if (!checkRequired(*component)) continue;
    std::string message;
    try {
      message = component->validate();
    } catch (const std::exception& e) {
      message = e.what();
    }
    if (!message.empty())
      error(file_ + ": object " + quoted(component->object().path()) + " component " +
            quoted(component->classInfo().name) + ": " + message);
  }
  return errors_.empty();
}

// Looks at every field instead of stopping at the first gap, so all missing ones are reported
// together.
bool SceneBuilder::checkRequired(const Component& component) {
  const ClassInfo& info = component.classInfo();
  bool complete = true;
  for (const FieldInfo& field : info.fields)
    if (field.required && !given_.count({&component, &field})) {
      error(file_ + ": object " + quoted(component.object().path()) + " component " + quoted(info.name) + " field " +
            quoted(field.name) + ": required, but the scene does not give it");
      complete = false;
    }
  return complete;
}

// Resolves a path for the field being filled. "." and "./" are the current object and "./Icon"
// starts below it, in any file. Other paths depend on the origin: in a prefab placed at
// "Level/Car", "Body/Door" means "Level/Car/Body/Door", while in the scene file it starts at a
// root named "Body". Relative paths need current_, so they work only while a job runs.
Object* SceneBuilder::findObject(std::string_view path, std::string& error) {
  if (path.empty()) {
    error = "an empty object path (write null for no object)";
    return nullptr;
  }
  Object* found = nullptr;
  if (path == "." || path == "./") {
    found = current_;
  } else if (path.substr(0, 2) == "./") {
    found = current_->findDescendant(path.substr(2));
  } else if (Object* base = currentOrigin_ ? currentOrigin_->base : nullptr) {
    found = base->findDescendant(path);
  } else {
    found = scene_.find(path);
  }
  if (!found) {
    // The choices repeat the branches above, so the message names the place that was really
    // searched.
    error = "no object \"" + std::string(path) + "\" " +
            (path.substr(0, 2) == "./"                ? "below " + quoted(current_->path())
             : currentOrigin_ && currentOrigin_->base ? std::string("in the prefab")
                                                      : std::string("in the scene"));
  }
  return found;
}

// Looks in the scene first. A model that is not there yet is loaded through the cache and added
// under its path, so the next reference to it finds the same asset.
Asset* SceneBuilder::findAsset(std::string_view kind, std::string_view name, std::string& error) {
  Asset* asset = scene_.findAsset(kind, name);
  if (!asset && kind == Model::kKind) {
    // Models are named by their path and read on first use.
    if (auto data = docs_.model(name, error)) {
      // The plain pointer is taken before addAsset() receives the unique_ptr; moving that does not
      // move the model, so the pointer still holds.
      auto model = std::make_unique<Model>(std::move(data));
      model->setName(std::string(name));
      asset = model.get();
      scene_.addAsset(std::move(model));
    }
    return asset;
  }
  if (!asset) error = "no " + std::string(kind) + " \"" + std::string(name) + "\"";
  return asset;
}

}  // namespace bl
