/*
 * Keeps scenes as named build functions in a list searched by exact name; building one runs its
 * function on the caller's scene.
 */
#include "platform/Engine.h"

namespace bl {

void CodeSceneSource::add(std::string name, std::function<void(Scene&)> build) {
  // A name added again replaces its builder in place, so each name occurs once.
  for (auto& b : builders_) {
    if (b.first == name) {
      b.second = std::move(build);
      return;
    }
  }
  builders_.emplace_back(std::move(name), std::move(build));
}

bool CodeSceneSource::build(std::string_view name, Scene& scene, std::string& error) {
  for (auto& b : builders_) {
    if (b.first == name) {
      b.second(scene);
      return true;
    }
  }
  error = "no scene named " + std::string(name);
  return false;
}

bool CodeSceneSource::contains(std::string_view name) const {
  for (auto& b : builders_)
    if (b.first == name) return true;
  return false;
}

}  // namespace bl
