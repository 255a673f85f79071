#pragma once
// The content check (--check-content): builds every scene, prefab and asset
// file under content/ the way the game would, and reads the build order, the
// links and the adverts' settings, collecting every error. Scenes in the build order that have no
// file yet are warnings: loading one at run time logs an error and keeps the
// current scene.
#include <cstddef>
#include <string>
#include <vector>

namespace bl {

class ContentFiles;

class ContentChecker {
 public:
  struct Report {
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    int filesChecked = 0;
    int badFiles = 0;
  };
  // Lines of each kind (errors, warnings) in a report; past them, one line
  // says how many more there were.
  static constexpr size_t kMaxLines = 200;

  static Report check(const ContentFiles& files);
};

}  // namespace bl
