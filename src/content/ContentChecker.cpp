#include "content/ContentChecker.h"

#include <unordered_set>

#include "content/ContentFiles.h"
#include "content/ContentManifest.h"
#include "content/SceneLoader.h"
#include "platform/Engine.h"
#include "platform/ads/AdsConfig.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Material.h"
#include "platform/render/Model.h"

namespace bl {

namespace {

// "scenes/GamePlay.json" -> "GamePlay"; "prefabs/vehicles/Car0.json" -> "vehicles/Car0".
std::string stem(const std::string& relative, size_t folderLength) {
  return relative.substr(folderLength + 1, relative.size() - folderLength - 1 - 5);
}

// Lets a throwaway engine build each file the way the game builds a scene
// (objects announced only once the whole file is in), keeping the errors.
class CheckSource : public SceneSource {
 public:
  explicit CheckSource(SceneLoader& loader) : loader_(loader) {}
  std::vector<std::string> errors;

  bool build(std::string_view request, Scene& scene, std::string&) override {
    auto colon = request.find(':');
    std::string_view kind = request.substr(0, colon);
    std::string_view name = request.substr(colon + 1);
    if (kind == "scene") return loader_.buildScene(name, scene, errors);
    if (kind == "prefab") return loader_.buildPrefab(name, scene, errors);
    // An asset file is checked as a scene that uses it and nothing else.
    Value::Map doc;
    doc.emplace("assets", Value(std::string(name)));
    return loader_.buildDocument(Value(std::move(doc)), scene, errors, "content/assets/" + std::string(name) + ".json");
  }

 private:
  SceneLoader& loader_;
};

// The files a built scene's clips and textures (its own and its models')
// name must be there: the game would only find out when it plays the sound
// or draws the texture (and then goes on silent or plain).
void checkAssetFiles(const ContentFiles& files, const Scene& scene, const std::string& label,
                     std::vector<std::string>& errors) {
  for (const auto& asset : scene.assets()) {
    const std::string_view kind = asset->kind();
    std::string file;
    if (kind == AudioClip::kKind) file = static_cast<const AudioClip&>(*asset).file;
    if (kind == Texture::kKind) {
      file = static_cast<const Texture&>(*asset).source;
      // A source with a colon is a generated pattern, not a file.
      if (file.find(':') != std::string::npos) file.clear();
    }
    if (!file.empty() && !files.exists(file))
      errors.push_back(label + ": " + asset->kind() + " '" + asset->name() + "': no file content/" + file);
    if (kind == Model::kKind)
      for (const auto& texture : static_cast<const Model&>(*asset).data().textures)
        if (!files.exists(texture->source))
          errors.push_back(label + ": model content/" + asset->name() + ": no texture file content/" + texture->source);
  }
}

}  // namespace

ContentChecker::Report ContentChecker::check(const ContentFiles& files) {
  Report report;
  auto tally = [&report](bool ok, std::vector<std::string>& errors) {
    ++report.filesChecked;
    if (!ok || !errors.empty()) ++report.badFiles;
    report.errors.insert(report.errors.end(), errors.begin(), errors.end());
    errors.clear();
  };
  std::vector<std::string> errors;
  std::vector<std::string> order;
  tally(ContentManifest::readBuildOrder(files, order, errors), errors);
  std::vector<std::pair<std::string, std::string>> links;
  tally(ContentManifest::readLinks(files, links, errors), errors);
  AdsConfig ads;
  tally(ContentManifest::readAds(files, ads, errors), errors);

  SceneLoader loader(files);
  CheckSource source(loader);
  Engine::Services services;
  services.scenes = &source;
  Engine engine(services);
  auto checkOne = [&](const std::string& request, const std::string& label) {
    bool built = engine.loadSceneNow(request);
    if (built && engine.activeScene()) checkAssetFiles(files, *engine.activeScene(), label, source.errors);
    tally(built, source.errors);
  };

  std::unordered_set<std::string> sceneNames;
  const std::unordered_set<std::string> ordered(order.begin(), order.end());
  for (const auto& relative : files.list("scenes", ".json")) {
    std::string name = stem(relative, 6);
    sceneNames.insert(name);
    checkOne("scene:" + name, "content/" + relative);
    if (!ordered.count(name))
      report.warnings.push_back("content/" + relative + ": not in content/build.json (loadable by name only)");
  }
  for (const auto& name : order)
    if (!sceneNames.count(name))
      report.warnings.push_back("content/build.json: scene '" + name + "' has no file content/scenes/" + name +
                                ".json yet");
  for (const auto& relative : files.list("prefabs", ".json"))
    checkOne("prefab:" + stem(relative, 7), "content/" + relative);
  for (const auto& relative : files.list("assets", ".json"))
    checkOne("assets:" + stem(relative, 6), "content/" + relative);
  // A huge broken file must not bury the report: the first lines of each
  // kind, then how many more.
  for (auto* lines : {&report.errors, &report.warnings}) {
    if (lines->size() <= kMaxLines) continue;
    const size_t more = lines->size() - kMaxLines;
    lines->resize(kMaxLines);
    lines->push_back("... and " + std::to_string(more) + " more like these, not shown");
  }
  return report;
}

}  // namespace bl
