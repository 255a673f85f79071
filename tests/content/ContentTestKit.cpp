/*
 * Turns pairs of path and text into a working engine: the pairs fill an in-memory content store,
 * the loader takes the store, and the engine is handed the loader's address. The registrations
 * bind field names in scene files to members of the two behaviours. Load a scene before asking for
 * objects, because lookups go through the active scene.
 */
#include "ContentTestKit.h"

#include <stdexcept>

namespace bl::test {

BL_REGISTER_CLASS(Probe, [](auto& c) {
  c.field("Flag", &Probe::Flag);
  c.field("Count", &Probe::Count);
  c.field("Speed", &Probe::Speed);
  c.field("Precise", &Probe::Precise);
  c.field("Label", &Probe::Label);
  c.field("Offset", &Probe::Offset);
  c.field("Point", &Probe::Point);
  c.field("Tint", &Probe::Tint);
  c.field("Turn", &Probe::Turn);
  c.field("Target", &Probe::Target);
  c.field("Peer", &Probe::Peer);
  c.field("Paint", &Probe::Paint);
  c.field("Sound", &Probe::Sound);
  c.field("Points", &Probe::Points);
  c.field("Limits", &Probe::Limits);
  c.field("Names", &Probe::Names);
});

BL_REGISTER_CLASS(Anchored, [](auto& c) { c.field("Anchor", &Anchored::Anchor).required(); });

namespace {
ContentFiles memoryFiles(ContentTestKit::Files files) {
  ContentFiles content;
  for (const auto& [path, text] : files) content.put(path, text);
  return content;
}
Engine::Services servicesFor(SceneLoader& loader) {
  Engine::Services s;
  s.scenes = &loader;
  return s;
}
}  // namespace

// Members are built in declaration order, so the loader exists before the engine takes its address
// and is destroyed after it.
ContentTestKit::ContentTestKit(Files files) : loader(memoryFiles(files)), engine(servicesFor(loader)) {}

bool ContentTestKit::load(const std::string& name, std::string* error) { return engine.loadSceneNow(name, error); }

Object& ContentTestKit::object(const std::string& path) {
  Object* o = engine.activeScene() ? engine.activeScene()->find(path) : nullptr;
  if (!o) throw std::runtime_error("no object " + path);
  return *o;
}

}  // namespace bl::test
