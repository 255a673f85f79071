/*
 * Finds, loads and lists content files by relative path, from the in-memory map first and then
 * from the folder on disk. Reading and existence tests put the path through the same check before
 * either store is consulted. An empty root means there is no disk folder. Filesystem queries
 * report through error codes, so a missing or unreadable file becomes a result instead of an
 * exception.
 */
#include "content/ContentFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace bl {

namespace fs = std::filesystem;

bool ContentFiles::isSafeRelativePath(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  size_t start = 0;
  // The test is <= so that a trailing slash is seen: for "a/" the second round starts at 2, the
  // size, and finds an empty segment.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view segment = path.substr(start, end - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    start = end + 1;
  }
  // The cast keeps UTF-8 bytes from 0x80 up, negative where char is signed, from counting as
  // control characters.
  return std::none_of(path.begin(), path.end(),
                      [](char c) { return c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

std::optional<std::string> ContentFiles::read(std::string_view relativePath, std::string& error) const {
  if (!isSafeRelativePath(relativePath)) {
    error = "\"" + std::string(relativePath) + "\" is not a safe relative path";
    return std::nullopt;
  }
  if (auto it = memory_.find(relativePath); it != memory_.end()) return it->second;
  if (root_.empty()) {
    error = "no such file";
    return std::nullopt;
  }
  fs::path full = fs::path(root_) / std::string(relativePath);
  std::error_code ec;
  if (!fs::is_regular_file(full, ec)) {
    error = "no such file";
    return std::nullopt;
  }
  auto size = fs::file_size(full, ec);
  // Checked before the buffer is allocated, so an oversized file costs no memory. In-memory files
  // have returned already and are not limited.
  if (ec || size > kMaxFileBytes) {
    error = ec ? "cannot read: " + ec.message() : "larger than 32 MiB";
    return std::nullopt;
  }
  std::ifstream in(full, std::ios::binary);
  std::string text(static_cast<size_t>(size), '\0');
  // A file that became shorter since its size was taken fails here instead of returning text
  // padded with zero bytes.
  if (!in || !in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
    error = "cannot read the file";
    return std::nullopt;
  }
  return text;
}

bool ContentFiles::exists(std::string_view relativePath) const {
  if (!isSafeRelativePath(relativePath)) return false;
  if (memory_.find(relativePath) != memory_.end()) return true;
  std::error_code ec;
  return !root_.empty() && fs::is_regular_file(fs::path(root_) / std::string(relativePath), ec);
}

std::vector<std::string> ContentFiles::list(std::string_view folder, std::string_view suffix) const {
  std::vector<std::string> found;
  auto wanted = [&](const std::string& rel) {
    // The length test comes first and keeps the index below in range. The slash test keeps
    // "scenes2/A.json" out of the folder "scenes".
    return rel.size() > folder.size() + suffix.size() && rel.compare(0, folder.size(), folder) == 0 &&
           rel[folder.size()] == '/' && rel.compare(rel.size() - suffix.size(), suffix.size(), suffix) == 0;
  };
  for (const auto& [path, text] : memory_)
    if (wanted(path)) found.push_back(path);
  std::error_code ec;
  fs::path base = fs::path(root_) / std::string(folder);
  if (!root_.empty() && fs::is_directory(base, ec)) {
    for (auto it = fs::recursive_directory_iterator(base, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      std::string rel = fs::relative(it->path(), root_, ec).generic_string();
      if (!ec && wanted(rel)) found.push_back(rel);
    }
  }
  // Sorting brings a path found both in memory and on disk together, so that unique() can drop the
  // second.
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

}  // namespace bl
