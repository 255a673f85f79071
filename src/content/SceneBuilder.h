#pragma once
// Turns one parsed scene (or prefab) document into objects of a Scene, in
// two passes: pass 1 creates the whole object tree with its components
// (prefabs expanded in place), pass 2 fills every field, so a reference may
// point at an object that comes later in the file. Every fault is collected
// as one message naming file, object path, component and field; the caller
// refuses the scene when there is any.
#include <deque>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "content/AssetTables.h"
#include "platform/Reflect.h"
#include "platform/Value.h"

namespace bl {

class DocumentCache;
class Scene;

class SceneBuilder : public LoadContext {
 public:
  // A scene refers to at most this many objects, prefabs included, so a
  // file of nested prefabs cannot exhaust memory.
  static constexpr size_t kMaxObjects = 100000;
  static constexpr int kMaxPrefabNesting = 8;
  static constexpr size_t kMaxErrors = 200;

  // `file` names the scene in messages ("content/scenes/GamePlay.json").
  SceneBuilder(DocumentCache& docs, Scene& scene, std::string file);

  // Builds a scene document ({"objects": [...], asset tables}).
  bool buildScene(const Value& doc);
  // Places the prefab "prefabs/PATH.json" alone as the scene's root, to check
  // it on its own.
  bool buildPrefab(std::string_view path);

  const std::vector<std::string>& errors() const { return errors_; }

  Object* findObject(std::string_view path, std::string& error) override;
  Asset* findAsset(std::string_view kind, std::string_view name, std::string& error) override;
  Object& currentObject() override { return *current_; }

 private:
  // Where the entries being read were written: object paths inside a prefab
  // file are relative to the instance's root (`base`); in the scene file
  // they start at the scene root (base null).
  struct Origin {
    std::string file;
    Object* base = nullptr;
  };
  // A component whose fields pass 2 fills: all keys of `fields`, or the one
  // field `single` of a prefab override.
  struct FieldJob {
    Component* component;
    const Value* fields;
    std::string single;
    const Origin* origin;
  };

  // Where a message points ("content/scenes/A.json: child 2 of 'Levels'"),
  // spelled out only when there is a message: a load builds thousands of
  // objects and, as a rule, reports nothing. Refers to a callable that
  // outlives it (the caller's lambda, for the length of the call).
  class Place {
   public:
    template <class F>
    Place(const F& text) : text_(&text), call_([](const void* t) { return (*static_cast<const F*>(t))(); }) {}
    std::string operator()() const { return call_(text_); }

   private:
    const void* text_;
    std::string (*call_)(const void*);
  };

  bool finish();
  void readAssetFiles(const Value& list, const std::string& file);
  void buildObjects(const Value& list, Object* parent, const Origin& origin, const Place& where);
  Object* buildObject(const Value& entry, Object* parent, const Origin& origin, const Place& slot);
  Object* placePrefab(const Value& entry, Object* parent, const Origin& origin, const Place& slot);
  // `instance`: the prefab instance whose "name" replaces the entry's.
  Object* createObject(const Value& entry, Object* parent, const Origin& origin, const Place& slot,
                       const Value* instance);
  void applyCommon(const Value& entry, Object& object, const Origin& origin);
  void addComponents(const Value& list, Object& object, const Origin& origin);
  void addOverrides(const Value& list, Object& root, const Origin& origin);
  void runJob(const FieldJob& job);
  // False (with an error each) when `component` lacks a required field.
  bool checkRequired(const Component& component);
  bool checkKeys(const Value& entry, std::initializer_list<std::string_view> allowed, const std::string& where);
  bool checkKeys(const Value& entry, std::initializer_list<std::string_view> allowed, const Place& where);
  void error(std::string message);
  const ClassInfo* findClass(const std::string& name);

  DocumentCache& docs_;
  Scene& scene_;
  std::string file_;
  AssetTables assets_;
  std::deque<Origin> origins_;
  std::vector<FieldJob> jobs_;
  std::vector<Component*> created_;
  // The fields pass 2 filled with a value (not null), per component.
  std::set<std::pair<const Component*, const FieldInfo*>> given_;
  std::vector<std::string> prefabStack_;
  std::vector<std::string> errors_;
  // Registry lookups compare names one by one; a scene names few classes
  // many times.
  std::map<std::string, const ClassInfo*, std::less<>> classes_;
  size_t objectCount_ = 0;
  // The names taken under each parent (null: the scene's roots), so a
  // duplicate is found without walking the siblings: a list of many
  // thousand objects is read in linear time.
  std::unordered_map<const Object*, std::unordered_set<std::string>> names_;
  Object* current_ = nullptr;
  const Origin* currentOrigin_ = nullptr;
};

}  // namespace bl
