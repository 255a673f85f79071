/*
 * Turns the asset tables of content documents into asset objects in a scene. collect() walks the
 * tables of one document and keeps one entry per kind and name, holding a pointer to the fields
 * inside the document instead of a copy. build() then creates an object for each entry and, in a
 * second pass, fills it through the list of field names and setters that belongs to its kind.
 * Problems are appended to the caller's error list and the work goes on, so one run can report
 * many mistakes.
 */
#include "content/AssetTables.h"

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "content/ContentFiles.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Material.h"

namespace bl {

namespace {

// Pairs a table's key in a document ("textures") with the kind string of its assets. The order of
// kTables is also the order in which collect() takes the tables of one document.
struct TableKind {
  const char* table;
  const char* kind;
};
constexpr TableKind kTables[] = {{"textures", Texture::kKind},
                                 {"sprites", Sprite::kKind},
                                 {"materials", Material::kKind},
                                 {"clips", AudioClip::kKind}};

// Deep equality, used to decide whether two definitions of one name agree. Null equals only null,
// and values of different types are unequal. Array order counts; map order does not, because keys
// are looked up.
bool sameValue(const Value& a, const Value& b) {
  if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
  if (a.isBool() && b.isBool()) return a.asBool() == b.asBool();
  if (a.isNumber() && b.isNumber()) return a.asNumber() == b.asNumber();
  if (a.isString() && b.isString()) return a.asString() == b.asString();
  if (a.isArray() && b.isArray()) {
    if (a.asArray().size() != b.asArray().size()) return false;
    for (size_t i = 0; i < a.asArray().size(); ++i)
      if (!sameValue(a.asArray()[i], b.asArray()[i])) return false;
    return true;
  }
  if (a.isMap() && b.isMap()) {
    // Equal sizes make the one-way lookup below enough: without this test {a: 1} would match {a:
    // 1, b: 2}.
    if (a.asMap().size() != b.asMap().size()) return false;
    for (const auto& [key, value] : a.asMap()) {
      const Value* other = b.find(key);
      if (!other || !sameValue(value, *other)) return false;
    }
    return true;
  }
  return false;
}

// Field decoders of the asset classes: each returns "" or the reason.
using AssetSetter = std::function<std::string(Asset&, const Value&, const Scene&)>;
// One settable field. The setter receives the base class and casts it down itself, so it may only
// run on an asset of the kind whose list it stands in.
struct AssetField {
  const char* name;
  AssetSetter set;
};

std::string decodeString(const Value& v, std::string& out) {
  if (!v.isString()) return codec::expected("a string", v);
  out = v.asString();
  return {};
}
std::string decodeBool(const Value& v, bool& out) {
  if (!v.isBool()) return codec::expected("a bool", v);
  out = v.asBool();
  return {};
}
std::string decodeSeconds(const Value& v, float& out) {
  if (!v.isNumber()) return codec::expected("a number", v);
  double d = v.asNumber();
  // Written as a negated test so that NaN is refused too. The upper bound comes before the cast
  // because a double beyond float's range, such as 1e39, has no defined conversion.
  if (!(d >= 0.0) || d > std::numeric_limits<float>::max()) return "expected a length in seconds, 0 or more";
  out = static_cast<float>(d);
  return {};
}
template <int N, class V>
std::string decodeVector(const Value& v, V& out) {
  // Decoded into a local array first, so a bad value leaves the asset's field as it was. N also
  // picks the shape named in the error: 2 gives "[x, y]", 4 gives "[r, g, b, a]".
  float f[N];
  std::string err = codec::decodeFloats(v, f, N, N == 2 ? "[x, y]" : N == 3 ? "[r, g, b]" : "[r, g, b, a]");
  if (err.empty())
    for (int i = 0; i < N; ++i) out[i] = f[i];
  return err;
}
// A share from 0 to 1 (metallic, roughness, alpha cut-off).
std::string decodeUnit(const Value& v, float& out) {
  if (!v.isNumber()) return codec::expected("a number from 0 to 1", v);
  double d = v.asNumber();
  // The negated range test refuses NaN along with values such as 1.5.
  if (!(d >= 0.0 && d <= 1.0)) return "expected a number from 0 to 1";
  out = static_cast<float>(d);
  return {};
}
// An emitted colour: [r, g, b], each from 0 to 1.
std::string decodeEmissive(const Value& v, Vec3& out) {
  // Checked in a local copy: [2, 0, 0] is a well-formed vector but gets the range error and leaves
  // the field unchanged.
  Vec3 c;
  std::string err = decodeVector<3>(v, c);
  if (err.empty() && !(glm::all(glm::greaterThanEqual(c, Vec3(0.f))) && glm::all(glm::lessThanEqual(c, Vec3(1.f)))))
    err = "expected [r, g, b], each from 0 to 1";
  if (err.empty()) out = c;
  return err;
}
std::string decodeAlphaMode(const Value& v, std::optional<AlphaMode>& out) {
  AlphaMode mode;
  if (!v.isString() || !alphaModeByName(v.asString(), mode))
    return codec::expected("\"opaque\", \"mask\" or \"blend\"", v);
  out = mode;
  return {};
}
template <class A>
std::string decodeAssetRef(const Value& v, const Scene& scene, A*& out) {
  // An explicit null is a valid value and clears the reference, unlike an unknown name, which is
  // an error.
  if (v.isNull()) {
    out = nullptr;
    return {};
  }
  if (!v.isString()) return codec::expected(std::string("the name of a ").append(A::kKind).c_str(), v);
  // The lookup goes by kind and name among the assets already in the scene, so it relies on
  // build() having added them all before any field is set.
  out = dynamic_cast<A*>(scene.findAsset(A::kKind, v.asString()));
  if (!out) return std::string("no ") + A::kKind + " \"" + v.asString() + "\"";
  return {};
}
// Files the host reads for an asset stay inside the content folder.
std::string decodeContentPath(const Value& v, std::string& out) {
  std::string err = decodeString(v, out);
  if (err.empty() && !ContentFiles::isSafeRelativePath(out))
    err = "\"" + out + "\" is not a path inside the content folder";
  return err;
}

template <class A>
A& as(Asset& a) {
  // Unchecked cast. It holds because build() uses the same entry kind for create() and for
  // fieldsOf().
  return static_cast<A&>(a);
}

// Gives the settable fields of a kind. The lists are static, built on the first call, so the
// returned reference stays valid. A kind that matches none of the tests falls through to the clip
// list; a new kind therefore needs its own line here, in create() and in kTables.
const std::vector<AssetField>& fieldsOf(std::string_view kind) {
  static const std::vector<AssetField> texture = {{"source", [](Asset& a, const Value& v, const Scene&) {
                                                     // A generated pattern ("checker:333333,3a3a3a") or a PNG file.
                                                     std::string& source = as<Texture>(a).source;
                                                     std::string err = decodeString(v, source);
                                                     // The colon decides: "checker:333333,3a3a3a" is kept
                                                     // as it stands, while a source without one must pass
                                                     // the path check. Testing err first keeps the
                                                     // message about a value that is not a string.
                                                     if (err.empty() && source.find(':') == std::string::npos)
                                                       err = decodeContentPath(v, source);
                                                     return err;
                                                   }}};
  static const std::vector<AssetField> sprite = {
      {"texture", [](Asset& a, const Value& v, const Scene& s) { return decodeAssetRef(v, s, as<Sprite>(a).texture); }},
      {"shape", [](Asset& a, const Value& v, const Scene&) { return decodeString(v, as<Sprite>(a).shape); }}};
  static const std::vector<AssetField> material = {
      {"color", [](Asset& a, const Value& v, const Scene&) { return decodeVector<4>(v, as<Material>(a).color); }},
      {"mainTexture",
       [](Asset& a, const Value& v, const Scene& s) { return decodeAssetRef(v, s, as<Material>(a).mainTexture); }},
      {"mainTextureOffset",
       [](Asset& a, const Value& v, const Scene&) { return decodeVector<2>(v, as<Material>(a).mainTextureOffset); }},
      {"mainTextureScale",
       [](Asset& a, const Value& v, const Scene&) { return decodeVector<2>(v, as<Material>(a).mainTextureScale); }},
      {"unlit", [](Asset& a, const Value& v, const Scene&) { return decodeBool(v, as<Material>(a).unlit); }},
      {"metallic", [](Asset& a, const Value& v, const Scene&) { return decodeUnit(v, as<Material>(a).metallic); }},
      {"roughness", [](Asset& a, const Value& v, const Scene&) { return decodeUnit(v, as<Material>(a).roughness); }},
      {"emissive", [](Asset& a, const Value& v, const Scene&) { return decodeEmissive(v, as<Material>(a).emissive); }},
      {"alphaMode",
       [](Asset& a, const Value& v, const Scene&) { return decodeAlphaMode(v, as<Material>(a).alphaMode); }},
      {"alphaCutoff",
       [](Asset& a, const Value& v, const Scene&) { return decodeUnit(v, as<Material>(a).alphaCutoff); }},
      {"doubleSided",
       [](Asset& a, const Value& v, const Scene&) { return decodeBool(v, as<Material>(a).doubleSided); }}};
  static const std::vector<AssetField> clip = {
      {"file", [](Asset& a, const Value& v, const Scene&) { return decodeContentPath(v, as<AudioClip>(a).file); }},
      {"lengthSeconds",
       [](Asset& a, const Value& v, const Scene&) { return decodeSeconds(v, as<AudioClip>(a).lengthSeconds); }}};
  if (kind == Texture::kKind) return texture;
  if (kind == Sprite::kKind) return sprite;
  if (kind == Material::kKind) return material;
  return clip;
}

// Makes an empty asset with its class defaults; like fieldsOf(), it treats any kind it does not
// name as a clip.
std::unique_ptr<Asset> create(std::string_view kind) {
  if (kind == Texture::kKind) return std::make_unique<Texture>();
  if (kind == Sprite::kKind) return std::make_unique<Sprite>();
  if (kind == Material::kKind) return std::make_unique<Material>();
  return std::make_unique<AudioClip>();
}

}  // namespace

// Matches the plural table key, not the kind: "materials" is a table key, "material" is not.
bool AssetTables::isTableKey(std::string_view key) {
  for (const auto& t : kTables)
    if (key == t.table) return true;
  return false;
}

void AssetTables::collect(const Value& doc, const std::string& file, std::vector<std::string>& errors) {
  // Documents are told apart by address, not by content. Two equal documents at different
  // addresses are both walked, and their entries meet in the duplicate check below.
  if (!collected_.insert(&doc).second) return;
  for (const auto& t : kTables) {
    const Value* table = doc.find(t.table);
    if (!table) continue;
    // A missing table is fine, but one of the wrong type is reported and the remaining tables are
    // still read.
    if (!table->isMap()) {
      errors.push_back(file + ": \"" + t.table + "\": " + codec::expected("a table of names", *table));
      continue;
    }
    for (const auto& [name, fields] : table->asMap()) {
      std::string where = file + ": " + t.kind + " '" + name + "'";
      if (name.empty()) {
        errors.push_back(file + ": \"" + t.table + "\": an asset needs a name");
        continue;
      }
      if (!fields.isMap()) {
        errors.push_back(where + ": " + codec::expected("a table of fields", fields));
        continue;
      }
      // The index stored is the place the new entry is about to take: with three entries known, a
      // new name gets 3. For a known name emplace changes nothing and returns the earlier index.
      // The kind is part of the key, so a texture and a material may share a name.
      auto [it, added] = index_.emplace(std::make_pair(std::string(t.kind), name), entries_.size());
      if (added) {
        entries_.push_back(Entry{t.kind, name, &fields, file});
        continue;
      }
      // The first definition stays in use. An equal second one is dropped silently; a different
      // one is reported with the file that came first.
      const Entry& known = entries_[it->second];
      if (!sameValue(*known.fields, fields)) errors.push_back(where + ": defined differently in " + known.file);
    }
  }
}

void AssetTables::build(Scene& scene, std::vector<std::string>& errors) const {
  // made[i] is the object of entries_[i]. These pointers do not own anything: the scene takes
  // ownership in addAsset(), so each is noted before the move.
  std::vector<Asset*> made;
  for (const auto& e : entries_) {
    auto asset = create(e.kind);
    asset->setName(e.name);
    made.push_back(asset.get());
    scene.addAsset(std::move(asset));
  }
  // Fields wait until all objects exist, so a material can name a texture that comes later in
  // entries_.
  for (size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    const auto& fields = fieldsOf(e.kind);
    // Only fields present in the table are touched; the others keep the defaults of the asset's
    // class.
    for (const auto& [key, value] : e.fields->asMap()) {
      std::string where = e.file + ": " + e.kind + " '" + e.name + "' field '" + key + "': ";
      const AssetField* field = nullptr;
      for (const auto& f : fields)
        if (key == f.name) field = &f;
      if (!field) {
        errors.push_back(where + "no such field");
        continue;
      }
      // A refused value does not remove the asset or stop its other fields. The asset stays in the
      // scene, so callers must look at the errors to learn that it is incomplete.
      std::string err = field->set(*made[i], value, scene);
      if (!err.empty()) errors.push_back(where + err);
    }
  }
}

}  // namespace bl
