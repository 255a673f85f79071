#pragma once
// An engine over content files held in memory, and a behaviour with a field
// of every kind the loader fills.
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/SceneLoader.h"
#include "platform/Behaviour.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Material.h"

namespace bl::test {

class Probe : public Behaviour {
 public:
  bool Flag = false;
  int32_t Count = 0;
  float Speed = 0.f;
  double Precise = 0.0;
  std::string Label;
  Vec2 Offset{0.f};
  Vec3 Point{0.f};
  Vec4 Tint{0.f};
  Quat Turn{1.f, 0.f, 0.f, 0.f};
  Ref<Object> Target;
  Ref<Probe> Peer;
  Material* Paint = nullptr;
  AudioClip* Sound = nullptr;
  std::vector<Ref<Object>> Points;
  std::vector<float> Limits;
  std::vector<std::string> Names;

  std::string validate() const override { return Count < 0 ? "Count must not be negative" : std::string(); }
};

// A behaviour with a field every scene must give; its own check counts on
// that field being there.
class Anchored : public Behaviour {
 public:
  Ref<Object> Anchor;
  std::string validate() const override { return Anchor->name() == "Sky" ? "cannot anchor to the sky" : std::string(); }
};

class ContentTestKit {
 public:
  using Files = std::initializer_list<std::pair<const std::string, std::string>>;
  explicit ContentTestKit(Files files);
  // Loads scene `name`; on failure returns false and fills `error`.
  bool load(const std::string& name, std::string* error = nullptr);
  Scene& scene() { return *engine.activeScene(); }
  Object& object(const std::string& path);
  template <class T>
  T& component(const std::string& path) {
    T* c = object(path).getComponent<T>();
    if (!c) throw std::runtime_error("no such component on " + path);
    return *c;
  }

  SceneLoader loader;
  Engine engine;
};

}  // namespace bl::test
