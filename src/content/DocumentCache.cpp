/*
 * Serves content files from memory. get() and model() each look a path up in a map of their own,
 * go to files_ only when it is absent, and store the outcome, failure included, so a bad file
 * gives the same error until clear(). get() passes the text it read to parse(), which stores the
 * value or the parser's error.
 */
#include "content/DocumentCache.h"

#include <algorithm>

#include "content/JsonReader.h"
#include "content/ModelReader.h"

namespace bl {

const Value* DocumentCache::get(std::string_view relativePath, std::string& error) {
  auto it = docs_.find(relativePath);
  if (it == docs_.end()) {
    std::string readError;
    auto text = files_.read(relativePath, readError);
    if (!text) {
      Entry& e = docs_[std::string(relativePath)];
      e.error = readError;
      error = readError;
      return nullptr;
    }
    return parse(std::string(relativePath), *text, error);
  }
  if (!it->second.ok) {
    error = it->second.error;
    return nullptr;
  }
  return &it->second.value;
}

const Value* DocumentCache::parse(std::string relativePath, std::string_view text, std::string& error) {
  Entry& e = docs_[std::move(relativePath)];
  // Starts from a blank entry, so parsing a path again leaves no old value or ok flag behind.
  e = Entry{};
  auto value = JsonReader::parse(text, e.error);
  if (!value) {
    error = e.error;
    return nullptr;
  }
  e.ok = true;
  e.value = std::move(*value);
  return &e.value;
}

std::shared_ptr<const ModelData> DocumentCache::model(std::string_view relativePath, std::string& error) {
  auto it = models_.find(relativePath);
  if (it == models_.end()) {
    ModelEntry e;
    std::string reason;
    if (auto bytes = files_.read(relativePath, reason))
      e.model = ModelReader::read(*bytes, std::string(relativePath), reason);
    if (!e.model) e.error = "content/" + std::string(relativePath) + ": " + reason;
    it = models_.emplace(std::string(relativePath), std::move(e)).first;
  }
  // Assigned on success too, where it is empty, so the caller's earlier message is cleared.
  error = it->second.error;
  return it->second.model;
}

std::vector<std::string> DocumentCache::paths() const {
  std::vector<std::string> out;
  for (const auto& [path, entry] : docs_) out.push_back(path);
  for (const auto& [path, entry] : models_) out.push_back(path);
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace bl
