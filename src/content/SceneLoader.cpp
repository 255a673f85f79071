/*
 * Turns a scene name, a text or a prefab path into a document and a label for messages, and hands
 * both to a SceneBuilder made for that one build. The parsed files are shared between builds
 * through docs_, while errors are appended to the caller's list. A failure before the builder
 * starts adds one message and leaves the scene untouched.
 */
#include "content/SceneLoader.h"

#include "content/JsonReader.h"
#include "content/SceneBuilder.h"

namespace bl {

// docs_ is made from the member, as the parameter has been moved from by then; this needs files_
// to be declared before docs_.
SceneLoader::SceneLoader(ContentFiles files) : files_(std::move(files)), docs_(files_) {}

// Joins the messages with line breaks, none after the last. `error` is cleared first, so it ends
// up empty when there are none.
bool SceneLoader::build(std::string_view name, Scene& scene, std::string& error) {
  std::vector<std::string> errors;
  bool ok = buildScene(name, scene, errors);
  error.clear();
  for (const auto& e : errors) error += (error.empty() ? "" : "\n") + e;
  return ok;
}

// Scenes lie directly in scenes/, so "levels/One" is refused even though it is a sound relative
// path.
bool SceneLoader::isSceneName(std::string_view name) {
  return name.find('/') == std::string_view::npos && ContentFiles::isSafeRelativePath(name);
}

// The name is checked first, so a bad one never leads to a look at the disk.
bool SceneLoader::contains(std::string_view name) const {
  return isSceneName(name) && files_.exists("scenes/" + std::string(name) + ".json");
}

bool SceneLoader::buildScene(std::string_view name, Scene& scene, std::vector<std::string>& errors) {
  std::string relative = "scenes/" + std::string(name) + ".json";
  std::string file = "content/" + relative;
  if (!isSceneName(name)) {
    errors.push_back("scene \"" + std::string(name) + "\": not a plain scene name");
    return false;
  }
  std::string error;
  const Value* doc = docs_.get(relative, error);
  if (!doc) {
    errors.push_back(file + ": " + error);
    return false;
  }
  return buildDocument(*doc, scene, errors, file);
}

bool SceneLoader::buildText(std::string_view text, Scene& scene, std::vector<std::string>& errors,
                            const std::string& file) {
  std::string error;
  // The parsed document stays alive until buildDocument() returns, and the builder's pointers into
  // it are gone by then.
  auto doc = JsonReader::parse(text, error);
  if (!doc) {
    errors.push_back(file + ": " + error);
    return false;
  }
  return buildDocument(*doc, scene, errors, file);
}

bool SceneLoader::buildDocument(const Value& doc, Scene& scene, std::vector<std::string>& errors,
                                const std::string& file) {
  SceneBuilder builder(docs_, scene, file);
  bool ok = builder.buildScene(doc);
  errors.insert(errors.end(), builder.errors().begin(), builder.errors().end());
  return ok;
}

// The path is not checked here: the builder does that when it places the prefab, before any file
// is read.
bool SceneLoader::buildPrefab(std::string_view path, Scene& scene, std::vector<std::string>& errors) {
  SceneBuilder builder(docs_, scene, "content/prefabs/" + std::string(path) + ".json");
  bool ok = builder.buildPrefab(path);
  errors.insert(errors.end(), builder.errors().begin(), builder.errors().end());
  return ok;
}

}  // namespace bl
