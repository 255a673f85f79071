#pragma once
// Read access to the game's content folder (scenes, prefabs, asset tables,
// build order, links). Paths are relative to the content root and checked:
// no absolute paths, no "..", no backslashes, so a scene file can never make
// the loader read outside content/. Tests and the fuzzer put files in memory
// instead of on disk; in-memory files shadow the disk.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bl {

class ContentFiles {
 public:
  // Largest file the loader reads; bigger ones are refused as broken.
  static constexpr size_t kMaxFileBytes = 32u << 20;

  ContentFiles() = default;  // memory only
  explicit ContentFiles(std::string rootDir) : root_(std::move(rootDir)) {}

  const std::string& root() const { return root_; }
  void put(std::string relativePath, std::string text) { memory_[std::move(relativePath)] = std::move(text); }

  // The text of a file, or nullopt with `error` set ("no such file", "not a
  // safe relative path", "larger than 32 MiB").
  std::optional<std::string> read(std::string_view relativePath, std::string& error) const;
  bool exists(std::string_view relativePath) const;
  // Every file under `folder` ending in `suffix`, relative to the root,
  // sorted, with forward slashes ("prefabs/vehicles/Car0.json").
  std::vector<std::string> list(std::string_view folder, std::string_view suffix) const;

  // A relative path of plain segments: no leading '/', no empty, "." or ".."
  // segment, no backslash or control character.
  static bool isSafeRelativePath(std::string_view path);

 private:
  std::string root_;
  std::map<std::string, std::string, std::less<>> memory_;
};

}  // namespace bl
