#pragma once
// The engine's source of scenes: scene NAME is the file
// content/scenes/NAME.json, built through the class registry (see
// SceneBuilder). A broken file is refused as a whole: build() returns false
// with every error, one per line, and the engine keeps the scene it had.
#include <string>
#include <string_view>
#include <vector>

#include "content/ContentFiles.h"
#include "content/DocumentCache.h"
#include "platform/Engine.h"

namespace bl {

class SceneLoader : public SceneSource {
 public:
  explicit SceneLoader(ContentFiles files);
  SceneLoader(const SceneLoader&) = delete;
  SceneLoader& operator=(const SceneLoader&) = delete;

  bool build(std::string_view name, Scene& scene, std::string& error) override;
  // The scene file exists. Asked before the current scene is unloaded, so
  // a load of a scene that has no file keeps it. (Whether the file is sound
  // is only known by building it; build() reports that.)
  bool contains(std::string_view name) const override;

  // The same, with the errors one by one.
  bool buildScene(std::string_view name, Scene& scene, std::vector<std::string>& errors);
  // Builds `text` as the scene file `file` (tests, the fuzzer); prefabs and
  // asset files still come from the content files.
  bool buildText(std::string_view text, Scene& scene, std::vector<std::string>& errors,
                 const std::string& file = "content/scenes/Text.json");
  bool buildDocument(const Value& doc, Scene& scene, std::vector<std::string>& errors, const std::string& file);
  // Places prefabs/PATH.json alone in `scene`, to check the prefab itself.
  bool buildPrefab(std::string_view path, Scene& scene, std::vector<std::string>& errors);

  const ContentFiles& files() const { return files_; }
  // The content files read since the last reload() ("scenes/A.json", ...).
  std::vector<std::string> filesRead() const { return docs_.paths(); }
  // Forgets parsed files, so edited content is read again.
  void reload() { docs_.clear(); }

 private:
  static bool isSceneName(std::string_view name);

  ContentFiles files_;
  DocumentCache docs_;
};

}  // namespace bl
