#pragma once
// Throw-away folders and whole files for the tests: a TempFolder is made
// fresh under the temp directory and removed with the object, however the
// test ends (a failed assertion included).
#include <string>
#include <vector>

namespace bl::test {

// Its mode is 0755, so a child that dropped its privileges can still reach
// it; folders a test made read-only inside it are still removed.
class TempFolder {
 public:
  explicit TempFolder(const std::string& tag);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::string readFile(const std::string& path);
// Writes `text` to `path`, making its folders first; throws when it cannot.
void writeFile(const std::string& path, const std::string& text);
bool fileExists(const std::string& path);
// Names in `folder`, sorted.
std::vector<std::string> listFolder(const std::string& folder);
// The shipped content folder of the source tree.
std::string shippedContent();

}  // namespace bl::test
