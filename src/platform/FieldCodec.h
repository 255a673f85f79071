/*
 * Each FieldCodec specialisation turns a Value into one C++ field type and back, chosen at compile
 * time by the type of the field. decode reports through its return value: an empty string means
 * success, anything else is the error message, so a caller must test it before relying on out.
 * Scalars and float vectors need only the Value, while Ref and asset pointer fields are looked up
 * through the LoadContext. The array codec calls the codec of its element type, so codecs nest.
 * encode writes a reference as an object path and an asset as its name.
 */
#pragma once
// Conversions between scene-file values and component fields. Included by
// Reflect.h; add a specialisation here for a new field type.
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/Asset.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Value.h"

namespace bl {

class Object;
class Component;
class LoadContext;

namespace codec {
std::string expected(const char* what, const Value& got);
// Fills count floats at out and returns an empty string, or returns an error message. The caller
// provides room for count floats.
std::string decodeFloats(const Value& v, float* out, int count, const char* what);
// When this returns null, error must hold a message: decode passes it straight on, and an empty
// string would read as success. The same holds for resolveAsset.
Object* resolveObject(const Value& v, LoadContext& ctx, std::string& error);
// First component for which `matches` holds (used with a dynamic_cast test,
// so a Ref<Collider> field accepts a BoxCollider).
Component* findComponentMatching(Object& o, bool (*matches)(const Component*));
Asset* resolveAsset(const Value& v, LoadContext& ctx, const char* kind, std::string& error);
std::string objectPathOf(const Object* o);  // "" for none
}  // namespace codec

template <>
struct FieldCodec<bool> {
  static std::string typeName() { return "bool"; }
  static std::string decode(const Value& v, LoadContext&, bool& out) {
    if (!v.isBool()) return codec::expected("a bool", v);
    out = v.asBool();
    return {};
  }
  static Value encode(bool b) { return Value(b); }
};

template <>
struct FieldCodec<int32_t> {
  static std::string typeName() { return "int"; }
  static std::string decode(const Value& v, LoadContext&, int32_t& out) {
    if (!v.isNumber()) return codec::expected("an integer", v);
    double d = v.asNumber();
    // NaN is refused here too, because it never compares equal to itself. Infinity gets past this
    // test and is caught by the range test that follows.
    if (std::floor(d) != d) return "expected an integer, got " + std::to_string(d);
    // The limits are compared as doubles before the cast, since casting a value that does not fit
    // is undefined. 2147483647 is accepted and 2147483648 is refused.
    if (d < std::numeric_limits<int32_t>::min() || d > std::numeric_limits<int32_t>::max())
      return "integer out of the 32-bit range";
    out = static_cast<int32_t>(d);
    return {};
  }
  static Value encode(int32_t i) { return Value(static_cast<double>(i)); }
};

template <>
struct FieldCodec<float> {
  static std::string typeName() { return "float"; }
  static std::string decode(const Value& v, LoadContext&, float& out) {
    if (!v.isNumber()) return codec::expected("a number", v);
    double d = v.asNumber();
    // A value such as 1e39 is finite as a double but does not fit a float, so it is refused before
    // the narrowing cast.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return "number out of the float range";
    out = static_cast<float>(d);
    return {};
  }
  static Value encode(float f) { return Value(static_cast<double>(f)); }
};

template <>
struct FieldCodec<double> {
  static std::string typeName() { return "double"; }
  static std::string decode(const Value& v, LoadContext&, double& out) {
    if (!v.isNumber()) return codec::expected("a number", v);
    // Taken as it is: unlike the float codec, there is no finiteness or range test here.
    out = v.asNumber();
    return {};
  }
  static Value encode(double d) { return Value(d); }
};

template <>
struct FieldCodec<std::string> {
  static std::string typeName() { return "string"; }
  static std::string decode(const Value& v, LoadContext&, std::string& out) {
    if (!v.isString()) return codec::expected("a string", v);
    out = v.asString();
    return {};
  }
  static Value encode(const std::string& s) { return Value(s); }
};

// Shared base of the fixed-size vector codecs; V only has to offer indexing from 0 to N - 1.
// Decoding goes through a local array, so out keeps its old value when an error is returned.
template <int N, class V>
struct FloatVectorCodec {
  static std::string decode(const Value& v, LoadContext&, V& out) {
    float f[N];
    // N also picks the wording of the error message, where four components are described as a
    // colour.
    std::string err = codec::decodeFloats(v, f, N, N == 2 ? "[x, y]" : N == 3 ? "[x, y, z]" : "[r, g, b, a]");
    if (!err.empty()) return err;
    for (int i = 0; i < N; ++i) out[i] = f[i];
    return {};
  }
  static Value encode(const V& x) {
    Value::Array a;
    for (int i = 0; i < N; ++i) a.emplace_back(static_cast<double>(x[i]));
    return Value(std::move(a));
  }
};
template <>
struct FieldCodec<Vec2> : FloatVectorCodec<2, Vec2> {
  static std::string typeName() { return "vec2"; }
};
template <>
struct FieldCodec<Vec3> : FloatVectorCodec<3, Vec3> {
  static std::string typeName() { return "vec3"; }
};
template <>
struct FieldCodec<Vec4> : FloatVectorCodec<4, Vec4> {
  static std::string typeName() { return "vec4"; }
};

// Rotations are written as Euler angles in degrees, [x, y, z].
template <>
struct FieldCodec<Quat> {
  static std::string typeName() { return "rotation"; }
  static std::string decode(const Value& v, LoadContext&, Quat& out) {
    float f[3];
    std::string err = codec::decodeFloats(v, f, 3, "Euler angles [x, y, z] in degrees");
    if (!err.empty()) return err;
    out = quatFromEulerDegrees(Vec3(f[0], f[1], f[2]));
    return {};
  }
  // The angles come back in [0, 360), so the numbers may differ from those decoded while the
  // rotation is the same: [0, -90, 0] is written as about [0, 270, 0].
  static Value encode(const Quat& q) { return FloatVectorCodec<3, Vec3>::encode(eulerDegreesFromQuat(q)); }
};

// Ref<Object>: an object path; Ref<SomeComponent>: the path of an object
// holding one. null leaves the reference empty.
template <class T>
struct FieldCodec<Ref<T>> {
  static std::string typeName() {
    if constexpr (std::is_same_v<T, Object>) return "object";
    else return "component";
  }
  static std::string decode(const Value& v, LoadContext& ctx, Ref<T>& out) {
    if (v.isNull()) {
      out.reset();
      return {};
    }
    std::string err;
    Object* o = codec::resolveObject(v, ctx, err);
    if (!o) return err;
    if constexpr (std::is_same_v<T, Object>) {
      out = Ref<Object>(o);
    } else {
      // The lambda captures nothing, so it converts to the plain function pointer the helper takes
      // and carries T into code that is not a template. The helper returns a Component*, hence the
      // second cast to T*.
      auto* c = dynamic_cast<T*>(
          codec::findComponentMatching(*o, [](const Component* x) { return dynamic_cast<const T*>(x) != nullptr; }));
      if (!c) return "object \"" + v.asString() + "\" has no component of the type this field needs";
      out = Ref<T>(c);
    }
    return {};
  }
  static Value encode(const Ref<T>& r);
};

// Asset pointers: the asset's name; null for none.
template <class T>
struct FieldCodec<T*, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
  static std::string typeName() { return T::kKind; }
  static std::string decode(const Value& v, LoadContext& ctx, T*& out) {
    if (v.isNull()) {
      out = nullptr;
      return {};
    }
    std::string err;
    Asset* a = codec::resolveAsset(v, ctx, T::kKind, err);
    if (!a) return err;
    // The lookup is given the kind, but it returns a plain Asset*, so the cast checks the real
    // type before the field is used.
    out = dynamic_cast<T*>(a);
    if (!out) return std::string("asset is not a ") + T::kKind;
    return {};
  }
  static Value encode(const T* a) { return a ? Value(a->name()) : Value(); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  // Built recursively from the element's name: a vector of Vec3 gives "array<vec3>".
  static std::string typeName() { return "array<" + FieldCodec<T>::typeName() + ">"; }
  static std::string decode(const Value& v, LoadContext& ctx, std::vector<T>& out) {
    if (!v.isArray()) return codec::expected("an array", v);
    // Elements are collected in a separate vector and moved to out at the end, so one bad element
    // leaves the field unchanged. An empty array gives an empty vector.
    std::vector<T> result(v.asArray().size());
    for (size_t i = 0; i < result.size(); ++i) {
      // Decoding into a local works for std::vector<bool> too, whose elements are proxies and
      // cannot bind to a bool&.
      T item{};
      std::string err = FieldCodec<T>::decode(v.asArray()[i], ctx, item);
      // Indices count from 0 and nest: [1, 2.5] read as integers gives "element 1: expected an
      // integer, got 2.500000".
      if (!err.empty()) return "element " + std::to_string(i) + ": " + err;
      result[i] = std::move(item);
    }
    out = std::move(result);
    return {};
  }
  static Value encode(const std::vector<T>& xs) {
    Value::Array a;
    for (const auto& x : xs) a.push_back(FieldCodec<T>::encode(x));
    return Value(std::move(a));
  }
};

}  // namespace bl

namespace bl {
template <class T>
Value FieldCodec<Ref<T>>::encode(const Ref<T>& r) {
  if constexpr (std::is_same_v<T, Object>) {
    return r ? Value(codec::objectPathOf(r.get())) : Value();
  } else {
    // A component is written as the path of the object holding it, which is the form decode looks
    // up.
    return r ? Value(codec::objectPathOf(&r.get()->object())) : Value();
  }
}
}  // namespace bl
