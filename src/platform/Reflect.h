#pragma once
// The class registry: every component class (engine or game) is registered by
// name with a factory, its fields (which the scene loader fills from the
// scene file) and its named operations (which buttons, delayed calls and
// animation events call). Register a class in its .cpp:
//
//   BL_REGISTER_CLASS(ParkingSpotTrigger, [](auto& c) {
//     c.field("MinDist", &ParkingSpotTrigger::MinDist);
//     c.field("FillImg", &ParkingSpotTrigger::FillImg);
//   });
//
// Operations: c.op("OnButtonClick", &GameManager::OnButtonClick) for member
// functions taking nothing, an int, a float or a std::string.
#include <cassert>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Value.h"

namespace bl {

class Component;
class Object;
class Asset;

// Argument of a named operation: none, an int, a float or a string.
using OpArg = std::variant<std::monostate, int, float, std::string>;

enum class ArgKind { None, Int, Float, String };

// What the loader offers a field setter: resolve references within the
// scene being loaded, and report errors with the file/object/field context.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  // Object by path ("Canvas/Panel/Fill"), relative to the scene root; a path
  // starting with "./" is relative to the object being loaded. Null and an
  // error message when missing.
  virtual Object* findObject(std::string_view path, std::string& error) = 0;
  // Asset by kind ("material", "texture", "clip", "sprite", "mesh", "model")
  // and name; a model is named by its path under content/ and read on first
  // use.
  virtual Asset* findAsset(std::string_view kind, std::string_view name, std::string& error) = 0;
  // The object whose component is being filled.
  virtual Object& currentObject() = 0;
};

// A setter returns an empty string on success, else the reason
// ("expected a number, got string").
using FieldSetter = std::function<std::string(Component&, const Value&, LoadContext&)>;
// A getter renders the field for the runner's "state" and for tests.
using FieldGetter = std::function<Value(const Component&)>;

struct FieldInfo {
  std::string name;
  std::string typeName;  // "float", "object", "array<object>", "Image", ...
  FieldSetter set;
  FieldGetter get;  // may be empty
  // Every scene must give it (and not as null): the loader refuses a scene
  // file without it, so the behaviour can count on it being there.
  bool required = false;
};

struct OpInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Component&, const OpArg&)> invoke;
};

struct ClassInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;

  const FieldInfo* findField(std::string_view field) const;
  const OpInfo* findOp(std::string_view op) const;
};

class Registry {
 public:
  static Registry& global();
  void add(ClassInfo info);
  const ClassInfo* find(std::string_view name) const;
  const ClassInfo* findByType(std::type_index type) const;
  // A nameless-class stand-in for components added in code whose class was
  // never registered: no factory, no fields, no operations.
  const ClassInfo& placeholder(std::type_index type);
  const std::vector<std::unique_ptr<ClassInfo>>& classes() const { return classes_; }

 private:
  std::vector<std::unique_ptr<ClassInfo>> classes_;
  std::vector<std::unique_ptr<ClassInfo>> placeholders_;
};

// Converting a Value to a field of type T; specialised for every supported
// field type in Reflect.cpp / FieldCodec.h (bool, int32_t, float, double,
// std::string, Vec2, Vec3, Vec4, Quat (Euler degrees), Ref<Object>,
// Ref<SomeComponent>, SomeAsset*, std::vector<any of these>).
template <class T, class Enable = void>
struct FieldCodec;

template <class C>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : info_(info) {}

  template <class T>
  ClassBuilder& field(std::string name, T C::*member) {
    using Codec = FieldCodec<T>;
    info_.fields.push_back(
        FieldInfo{std::move(name), Codec::typeName(),
                  [member](Component& c, const Value& v, LoadContext& ctx) {
                    return Codec::decode(v, ctx, static_cast<C&>(c).*member);
                  },
                  [member](const Component& c) { return Codec::encode(static_cast<const C&>(c).*member); }});
    return *this;
  }
  // Marks the field added last as required (FieldInfo::required).
  ClassBuilder& required() {
    assert(!info_.fields.empty() && "required() follows the field it marks");
    info_.fields.back().required = true;
    return *this;
  }
  // A field with its own decoding (button bindings, clip keyframes, ...).
  ClassBuilder& custom(std::string name, std::string typeName, FieldSetter set, FieldGetter get = {}) {
    info_.fields.push_back(FieldInfo{std::move(name), std::move(typeName), std::move(set), std::move(get)});
    return *this;
  }

  ClassBuilder& op(std::string name, void (C::*fn)()) {
    info_.ops.push_back(
        OpInfo{std::move(name), ArgKind::None, [fn](Component& c, const OpArg&) { (static_cast<C&>(c).*fn)(); }});
    return *this;
  }
  ClassBuilder& op(std::string name, void (C::*fn)(int)) {
    info_.ops.push_back(OpInfo{std::move(name), ArgKind::Int,
                               [fn](Component& c, const OpArg& a) { (static_cast<C&>(c).*fn)(argAsInt(a)); }});
    return *this;
  }
  ClassBuilder& op(std::string name, void (C::*fn)(float)) {
    info_.ops.push_back(OpInfo{std::move(name), ArgKind::Float,
                               [fn](Component& c, const OpArg& a) { (static_cast<C&>(c).*fn)(argAsFloat(a)); }});
    return *this;
  }
  ClassBuilder& op(std::string name, void (C::*fn)(std::string)) {
    info_.ops.push_back(OpInfo{std::move(name), ArgKind::String,
                               [fn](Component& c, const OpArg& a) { (static_cast<C&>(c).*fn)(argAsString(a)); }});
    return *this;
  }
  ClassBuilder& op(std::string name, void (C::*fn)(const std::string&)) {
    info_.ops.push_back(OpInfo{std::move(name), ArgKind::String,
                               [fn](Component& c, const OpArg& a) { (static_cast<C&>(c).*fn)(argAsString(a)); }});
    return *this;
  }

  static int argAsInt(const OpArg& a);
  static float argAsFloat(const OpArg& a);
  static std::string argAsString(const OpArg& a);

 private:
  ClassInfo& info_;
};

template <class C>
int ClassBuilder<C>::argAsInt(const OpArg& a) {
  if (auto* i = std::get_if<int>(&a)) return *i;
  if (auto* f = std::get_if<float>(&a)) return static_cast<int>(*f);
  return 0;
}
template <class C>
float ClassBuilder<C>::argAsFloat(const OpArg& a) {
  if (auto* f = std::get_if<float>(&a)) return *f;
  if (auto* i = std::get_if<int>(&a)) return static_cast<float>(*i);
  return 0.f;
}
template <class C>
std::string ClassBuilder<C>::argAsString(const OpArg& a) {
  if (auto* s = std::get_if<std::string>(&a)) return *s;
  if (auto* i = std::get_if<int>(&a)) return std::to_string(*i);
  return {};
}

template <class C, class Describe>
bool registerClass(const char* name, Describe describe) {
  ClassInfo info;
  info.name = name;
  info.type = typeid(C);
  if constexpr (!std::is_abstract_v<C>) info.create = [] { return std::unique_ptr<Component>(new C()); };
  ClassBuilder<C> builder(info);
  describe(builder);
  Registry::global().add(std::move(info));
  return true;
}

}  // namespace bl

#define BL_CONCAT2(a, b) a##b
#define BL_CONCAT(a, b) BL_CONCAT2(a, b)
// Registers class `Type` under its own name. `describe` is a callable taking
// a ClassBuilder<Type>& that adds fields and operations.
#define BL_REGISTER_CLASS(Type, describe) \
  static const bool BL_CONCAT(blRegistered_, __LINE__) = ::bl::registerClass<Type>(#Type, describe)
#define BL_REGISTER_CLASS_AS(Type, Name, describe) \
  static const bool BL_CONCAT(blRegistered_, __LINE__) = ::bl::registerClass<Type>(Name, describe)

#include "platform/FieldCodec.h"
