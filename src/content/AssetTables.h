#pragma once
// The named assets a scene uses: the "materials", "textures", "sprites" and
// "clips" tables of the scene file, of the shared asset files it lists under
// "assets", and of the prefabs it places. All tables are collected first and
// then built together, so a material may name a texture from another file.
// The same name defined twice the same way is one asset; defined two
// different ways it is an error (which one a renderer got would depend on
// load order).
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Value.h"

namespace bl {

class Scene;

class AssetTables {
 public:
  static bool isTableKey(std::string_view key);

  // Takes the tables of one document (`doc` must outlive build()). Errors
  // are prefixed with `file`.
  void collect(const Value& doc, const std::string& file, std::vector<std::string>& errors);
  // Creates every collected asset in `scene`, then fills their fields.
  void build(Scene& scene, std::vector<std::string>& errors) const;

 private:
  struct Entry {
    std::string kind;  // "material", "texture", "sprite", "clip"
    std::string name;
    const Value* fields;
    std::string file;
  };
  std::vector<Entry> entries_;
  // (kind, name) -> index in entries_.
  std::map<std::pair<std::string, std::string>, size_t, std::less<>> index_;
  // A prefab placed forty times is one document: its tables are taken once.
  std::set<const Value*> collected_;
};

}  // namespace bl
