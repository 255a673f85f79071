#pragma once
// The small files beside the scenes: content/build.json, the scene order (a
// scene's build index is its position), content/links.json, the web
// addresses of the link buttons by name, and content/ads.json, the house
// adverts' settings.
#include <string>
#include <utility>
#include <vector>

namespace bl {

class ContentFiles;
struct AdsConfig;

class ContentManifest {
 public:
  // The scene names in build order; false with errors when the file is
  // missing or malformed (no scene, a name twice, a name that is no plain
  // file name).
  static bool readBuildOrder(const ContentFiles& files, std::vector<std::string>& order,
                             std::vector<std::string>& errors);
  // Name -> address pairs; only http(s) addresses the system service would
  // open are accepted. A missing file is no error (no link buttons work).
  static bool readLinks(const ContentFiles& files, std::vector<std::pair<std::string, std::string>>& links,
                        std::vector<std::string>& errors);
  // The house adverts' settings; what is missing or unusable keeps its
  // default (each such entry is an error). A missing file is no error.
  static bool readAds(const ContentFiles& files, AdsConfig& config, std::vector<std::string>& errors);
};

}  // namespace bl
