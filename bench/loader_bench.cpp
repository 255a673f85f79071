// Loading the largest gameplay scene (all its levels, inactive) against
// parsing every file the load reads with nlohmann-json alone: the scene
// file and every prefab and asset file it places (the levels of the
// gameplay scenes are prefabs, so the scene file alone is a small part of
// what a load reads), and of each glTF binary model the JSON it carries
// (its first chunk; the rest is the model's binary data). Goal: loading
// takes at most 3x that parse (BM_LoadScene's counter "x_parse_all";
// "x_parse_text" is the same against the text files alone, a model counted
// as nothing, as this row was measured before the scenes placed models).
// Without gameplay scene files yet, a generated file of the same shape is
// used: 20 inactive levels of 60 props each, every prop a box renderer with
// a material and a box collider.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>

#include <nlohmann/json.hpp>

#include "content/SceneLoader.h"
#include "platform/Engine.h"

namespace {

using namespace bl;

std::string generatedScene() {
  std::string s = R"({"materials": {"Asphalt": {"color": [0.2, 0.2, 0.22, 1], "mainTexture": "AsphaltTex"}},
    "textures": {"AsphaltTex": {"source": "checker:333333,3a3a3a"}},
    "objects": [{"name": "Levels", "children": [)";
  for (int level = 0; level < 20; ++level) {
    s += std::string(level ? "," : "") + R"({"name": "Level)" + std::to_string(level) +
         R"(", "active": false, "children": [)";
    for (int prop = 0; prop < 60; ++prop) {
      s += std::string(prop ? "," : "") + R"({"name": "Prop)" + std::to_string(prop) + R"(", "position": [)" +
           std::to_string(prop * 2.5) + ", 0.5, " + std::to_string(level * 3.25) +
           R"(], "rotation": [0, 90, 0], "scale": [1, 1, 2],
            "components": [{"type": "Renderer", "mesh": "box", "material": "Asphalt"},
                           {"type": "BoxCollider", "size": [1, 1, 2], "center": [0, 0.5, 0]}]})";
    }
    s += "]}";
  }
  return s + "]}]}";
}

// The biggest of the gameplay scene files, or the generated one.
struct BigScene {
  std::string name = "Generated";
  std::string text;
  ContentFiles files;
  BigScene() : files(BAYLINE_SOURCE_DIR "/content") {
    std::string error;
    for (const auto& relative : files.list("scenes", ".json")) {
      if (relative.find("/GamePlay") == std::string::npos) continue;
      auto t = files.read(relative, error);
      if (t && t->size() > text.size()) {
        text = *t;
        name = relative.substr(7, relative.size() - 12);
      }
    }
    if (text.empty()) {
      text = generatedScene();
      files.put("scenes/Generated.json", text);
    }
  }
};

BigScene& big() {
  static BigScene scene;
  return scene;
}

// The JSON chunk of a glTF binary ("glTF", version, length, then chunks of
// length, type and data, the JSON first), or "" when it is not one.
std::string glbJson(const std::string& data) {
  auto word = [&data](size_t at) {
    uint32_t w = 0;
    std::memcpy(&w, data.data() + at, 4);
    return w;
  };
  if (data.size() < 20 || data.compare(0, 4, "glTF") != 0 || data.compare(16, 4, "JSON") != 0) return {};
  const uint32_t length = word(12);
  if (length > data.size() - 20) return {};
  return data.substr(20, length);
}

double secondsPerParse(const std::vector<std::string>& texts) {
  auto start = std::chrono::steady_clock::now();
  const int runs = 20;
  for (int i = 0; i < runs; ++i)
    for (const auto& text : texts) benchmark::DoNotOptimize(nlohmann::json::parse(text, nullptr, false));
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / runs;
}

void BM_LoadScene(benchmark::State& state) {
  SceneLoader loader(big().files);
  Engine::Services services;
  services.scenes = &loader;
  Engine engine(services);
  if (!engine.loadSceneNow(big().name)) state.SkipWithError("the scene did not load");
  std::vector<std::string> all, text;
  std::string error;
  int models = 0;
  for (const auto& path : loader.filesRead())
    if (auto data = big().files.read(path, error)) {
      std::string json = glbJson(*data);
      if (json.empty()) {
        text.push_back(*data);
        all.push_back(*data);
      } else {
        all.push_back(std::move(json));
        ++models;
      }
    }
  const double parseAll = secondsPerParse(all);
  const double parseText = secondsPerParse(text);
  double total = 0;
  for (auto _ : state) {
    loader.reload();  // parse every time, as a first load does
    auto start = std::chrono::steady_clock::now();
    bool ok = engine.loadSceneNow(big().name);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!ok) state.SkipWithError("the scene did not load");
  }
  const double perLoad = total / static_cast<double>(state.iterations());
  state.counters["x_parse_all"] = perLoad / parseAll;
  state.counters["x_parse_text"] = perLoad / parseText;
  state.counters["files"] = static_cast<double>(all.size());
  state.counters["models"] = models;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * big().text.size()));
  state.SetLabel(big().name);
}
BENCHMARK(BM_LoadScene)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
