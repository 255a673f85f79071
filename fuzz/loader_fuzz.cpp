// The scene loader never crashes or reads out of bounds, whatever the bytes
// of a scene file: each input is loaded as a scene (prefabs, a shared asset
// file and a model available) through the engine, as the game does. Inputs
// that start like a glTF binary are read as a model instead, and every node
// of a model read is placed.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "content/ModelReader.h"
#include "content/SceneLoader.h"
#include "platform/Behaviour.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Material.h"
#include "platform/render/Model.h"

namespace {

// A behaviour with a field of every kind, so field decoding is reached.
class FuzzProbe : public bl::Behaviour {
 public:
  bool Flag = false;
  int32_t Count = 0;
  float Speed = 0.f;
  std::string Label;
  bl::Vec3 Point{0.f};
  bl::Vec4 Tint{0.f};
  bl::Quat Turn{1.f, 0.f, 0.f, 0.f};
  bl::Ref<bl::Object> Target;
  bl::Ref<FuzzProbe> Peer;
  bl::Material* Paint = nullptr;
  bl::AudioClip* Sound = nullptr;
  std::vector<bl::Ref<bl::Object>> Points;
  std::vector<float> Limits;
  std::string validate() const override { return Count < 0 ? "negative" : ""; }
};

BL_REGISTER_CLASS(FuzzProbe, [](auto& c) {
  c.field("Flag", &FuzzProbe::Flag);
  c.field("Count", &FuzzProbe::Count);
  c.field("Speed", &FuzzProbe::Speed);
  c.field("Label", &FuzzProbe::Label);
  c.field("Point", &FuzzProbe::Point);
  c.field("Tint", &FuzzProbe::Tint);
  c.field("Turn", &FuzzProbe::Turn);
  c.field("Target", &FuzzProbe::Target);
  c.field("Peer", &FuzzProbe::Peer);
  c.field("Paint", &FuzzProbe::Paint);
  c.field("Sound", &FuzzProbe::Sound);
  c.field("Points", &FuzzProbe::Points);
  c.field("Limits", &FuzzProbe::Limits);
});

bl::ContentFiles fuzzContent() {
  bl::ContentFiles files;
  files.put("assets/common.json", R"({"materials": {"Red": {"color": [1, 0, 0, 1], "mainTexture": "Grid"}},
                                      "textures": {"Grid": {"source": "checker:333333,3a3a3a"}},
                                      "clips": {"Click": {"file": "audio/click.wav"}}})");
  files.put("prefabs/Cone.json", R"({"object": {"name": "Cone", "components": [{"type": "FuzzProbe", "Target": "Tip"}],
                                                "children": [{"name": "Tip"}]}})");
  files.put("prefabs/Car.json", R"({"object": {"name": "Car", "children": [{"prefab": "Cone", "name": "Wheel"}]}})");
  files.put("prefabs/Loop.json", R"({"object": {"name": "Loop", "children": [{"prefab": "Loop"}]}})");
  // The corpus's model, for scenes that name "models/car.glb" and its nodes.
  std::ifstream model(std::string(BAYLINE_SOURCE_DIR) + "/fuzz/corpus/loader/model_two_nodes.glb", std::ios::binary);
  std::stringstream bytes;
  bytes << model.rdbuf();
  files.put("models/car.glb", bytes.str());
  return files;
}

// Builds the current input as scene "Fuzz".
class InputSource : public bl::SceneSource {
 public:
  explicit InputSource(bl::SceneLoader& loader) : loader_(loader) {}
  std::string_view text;
  bool build(std::string_view, bl::Scene& scene, std::string&) override {
    std::vector<std::string> errors;
    return loader_.buildText(text, scene, errors);
  }

 private:
  bl::SceneLoader& loader_;
};

struct Harness {
  bl::SceneLoader loader{fuzzContent()};
  InputSource source{loader};
  bl::Engine engine{[this] {
    bl::Engine::Services s;
    s.scenes = &source;
    return s;
  }()};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size >= 4 && std::memcmp(data, "glTF", 4) == 0) {
    std::string error;
    auto model =
        bl::ModelReader::read(std::string_view(reinterpret_cast<const char*>(data), size), "models/f.glb", error);
    if (model)
      for (int node = -1; node < static_cast<int>(model->nodes.size()); ++node) (void)model->placed(node);
    return 0;
  }
  static Harness* harness = new Harness();
  harness->source.text = std::string_view(reinterpret_cast<const char*>(data), size);
  if (harness->engine.loadSceneNow("Fuzz")) harness->engine.runFrame(1.f / 60.f);
  return 0;
}
