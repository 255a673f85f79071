#pragma once
// Parsed content files, read once and kept: a prefab placed forty times in a
// scene is parsed once, and reloading a scene parses nothing again. A file
// that fails to read or parse keeps its error. Models (glTF binaries) are
// kept the same way, apart from the JSON documents.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/ContentFiles.h"
#include "platform/Value.h"

namespace bl {

class ModelData;

class DocumentCache {
 public:
  explicit DocumentCache(const ContentFiles& files) : files_(files) {}

  const ContentFiles& files() const { return files_; }
  // The document at `relativePath`, or null with `error` set. The pointer
  // stays valid until clear().
  const Value* get(std::string_view relativePath, std::string& error);
  // Parses `text` as if it were the file `relativePath` (tests, fuzzing).
  const Value* parse(std::string relativePath, std::string_view text, std::string& error);
  // The model at `relativePath` (a .glb under content/), or null with
  // `error` set ("content/models/a.glb: no such file").
  std::shared_ptr<const ModelData> model(std::string_view relativePath, std::string& error);
  void clear() {
    docs_.clear();
    models_.clear();
  }
  // The files read so far (parsed or not): JSON documents and models, sorted.
  std::vector<std::string> paths() const;

 private:
  struct Entry {
    bool ok = false;
    Value value;
    std::string error;
  };
  struct ModelEntry {
    std::shared_ptr<const ModelData> model;
    std::string error;
  };
  const ContentFiles& files_;
  std::map<std::string, Entry, std::less<>> docs_;
  std::map<std::string, ModelEntry, std::less<>> models_;
};

}  // namespace bl
