/*
 * Holds the process-wide list of component classes and the helpers that field decoding shares.
 * Lookups scan in registration order and return the first match, or null. The registry keeps each
 * ClassInfo behind a unique_ptr, so pointers handed out stay valid as the lists grow. Decoding
 * reports failure as text: decodeFloats returns it, empty on success, while the resolve functions
 * return null and fill `error`.
 */
#include "platform/Reflect.h"

#include <cstdio>

#include "platform/Component.h"
#include "platform/Object.h"

namespace bl {

const FieldInfo* ClassInfo::findField(std::string_view field) const {
  for (auto& f : fields)
    if (f.name == field) return &f;
  return nullptr;
}

const OpInfo* ClassInfo::findOp(std::string_view op) const {
  for (auto& o : ops)
    if (o.name == op) return &o;
  return nullptr;
}

Registry& Registry::global() {
  // Function-local so registrations from static initialisers of any file
  // find it constructed.
  static Registry registry;
  return registry;
}

void Registry::add(ClassInfo info) {
  for (auto& c : classes_) {
    if (c->name == info.name) {
      // Two files claiming one scene name is our mistake; the first keeps it.
      std::fprintf(stderr, "error: class %s registered twice; the second registration is ignored\n", info.name.c_str());
      return;
    }
  }
  classes_.push_back(std::make_unique<ClassInfo>(std::move(info)));
}

const ClassInfo* Registry::find(std::string_view name) const {
  for (auto& c : classes_)
    if (c->name == name) return c.get();
  return nullptr;
}

// A type registered under two names yields the earlier registration.
const ClassInfo* Registry::findByType(std::type_index type) const {
  for (auto& c : classes_)
    if (c->type == type) return c.get();
  return nullptr;
}

// Makes one entry per type on first request and returns that same one afterwards. Entries stay out
// of classes_, so find and findByType do not see them.
const ClassInfo& Registry::placeholder(std::type_index type) {
  for (auto& c : placeholders_)
    if (c->type == type) return *c;
  auto info = std::make_unique<ClassInfo>();
  info->name = type.name();
  info->type = type;
  placeholders_.push_back(std::move(info));
  return *placeholders_.back();
}

namespace codec {

std::string expected(const char* what, const Value& got) {
  return std::string("expected ") + what + ", got " + got.typeName();
}

// Demands exactly `count` numbers: with count 3, [1, 2] is refused as "an array of 2". Elements
// are stored as they pass, so a failure at element 2 leaves 0 and 1 already written to `out`.
std::string decodeFloats(const Value& v, float* out, int count, const char* what) {
  if (!v.isArray() || v.asArray().size() != static_cast<size_t>(count)) {
    std::string got = v.isArray() ? "an array of " + std::to_string(v.asArray().size()) : std::string(v.typeName());
    return std::string("expected ") + what + ", got " + got;
  }
  for (int i = 0; i < count; ++i) {
    const Value& e = v.asArray()[i];
    if (!e.isNumber())
      return std::string("expected ") + what + ", element " + std::to_string(i) + " is " + e.typeName();
    double d = e.asNumber();
    // Tested as a double before the cast, because converting a value beyond the float range is
    // undefined behaviour. 1e39 is refused here, and so is NaN.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
      return "element " + std::to_string(i) + " is out of the float range";
    out[i] = static_cast<float>(d);
  }
  return {};
}

Object* resolveObject(const Value& v, LoadContext& ctx, std::string& error) {
  if (!v.isString()) {
    error = expected("an object path", v);
    return nullptr;
  }
  Object* o = ctx.findObject(v.asString(), error);
  // A message from the context wins; this general one is used only while `error` is empty.
  if (!o && error.empty()) error = "no object at \"" + v.asString() + "\"";
  return o;
}

Component* findComponentMatching(Object& o, bool (*matches)(const Component*)) {
  for (auto& c : o.components())
    if (matches(c.get())) return c.get();
  return nullptr;
}

Asset* resolveAsset(const Value& v, LoadContext& ctx, const char* kind, std::string& error) {
  if (!v.isString()) {
    error = expected((std::string("a ") + kind + " name").c_str(), v);
    return nullptr;
  }
  Asset* a = ctx.findAsset(kind, v.asString(), error);
  if (!a && error.empty()) error = std::string("no ") + kind + " named \"" + v.asString() + "\"";
  return a;
}

std::string objectPathOf(const Object* o) { return o ? o->path() : std::string(); }

}  // namespace codec
}  // namespace bl
