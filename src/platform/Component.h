#pragma once
// Base of everything attached to an object: engine components (colliders,
// bodies, renderers, UI widgets, audio sources, ...) and game behaviours.
#include <string>
#include <string_view>

#include "platform/Ref.h"

namespace bl {

class Object;
class Engine;
struct ClassInfo;

class Component : public Lifetime {
 public:
  virtual ~Component() = default;

  Object& object() const { return *object_; }
  Engine& engine() const;

  // The class this component was registered as (name, fields, operations).
  const ClassInfo& classInfo() const { return *classInfo_; }
  std::string_view typeName() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  // Checked by the scene loader once every field is filled: a non-empty
  // message ("arrays Vehicle and CAR_POINTS differ in length") refuses the
  // scene file with that error.
  virtual std::string validate() const { return {}; }

 protected:
  // Engine hooks, in life order. onCreated runs once the scene loader has
  // filled the fields (or right after addComponent for code-built objects).
  virtual void onCreated() {}
  // The component became active and enabled / stopped being so (object
  // activation, enable flag, destruction, scene unload).
  virtual void onEnabled() {}
  virtual void onDisabled() {}
  // Right before the memory goes (end of frame or scene unload).
  virtual void onDestroyed() {}

 private:
  friend class Object;
  friend class Scene;
  friend class Engine;
  Object* object_ = nullptr;
  const ClassInfo* classInfo_ = nullptr;
  bool enabled_ = true;
  bool live_ = false;     // onEnabled has run and onDisabled has not
  bool created_ = false;  // onCreated has run
};

}  // namespace bl
