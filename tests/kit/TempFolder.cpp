/*
 * Creates and removes the tests' folders, and reads, writes and lists files by path. Reading and
 * listing report a missing path as empty, while a failed write throws, so a test cannot go on
 * without its input.
 */
#include "kit/TempFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace bl::test {

namespace fs = std::filesystem;

TempFolder::TempFolder(const std::string& tag) {
  // Pid and counter together keep folders with the same tag apart, within one program and between
  // programs running at once.
  static std::atomic<int> counter{0};
  path_ = (fs::temp_directory_path() /
           ("bayline-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
              .string();
  fs::remove_all(path_);
  fs::create_directories(path_);
  ::chmod(path_.c_str(), 0755);
}

TempFolder::~TempFolder() {
  // With an error code, clean-up does not throw from the destructor over a filesystem error.
  std::error_code ec;
  // Folders a test made read-only must be writable again to be emptied.
  for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_directory(ec)) ::chmod(it->path().c_str(), 0755);
  fs::remove_all(path_, ec);
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeFile(const std::string& path, const std::string& text) {
  std::error_code ec;
  if (fs::path parent = fs::path(path).parent_path(); !parent.empty()) fs::create_directories(parent, ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path);
}

bool fileExists(const std::string& path) {
  struct stat st;
  // lstat() does not follow links, so a dangling symlink counts as existing.
  return ::lstat(path.c_str(), &st) == 0;
}

std::vector<std::string> listFolder(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The path is fixed when the tests are compiled.
std::string shippedContent() { return std::string(BAYLINE_SOURCE_DIR) + "/content"; }

}  // namespace bl::test
