/*
 * Reads the build order, the web links and the adverts' settings from their JSON files. Each
 * reader loads its file through readDocument(), appends readable lines to the caller's errors and
 * returns false if it found a problem. The build order is required, while absent links or adverts
 * files count as success and leave the output alone.
 */
#include "content/ContentManifest.h"

#include <algorithm>
#include <unordered_set>

#include "content/ContentFiles.h"
#include "content/JsonReader.h"
#include "platform/Reflect.h"
#include "platform/System.h"
#include "platform/ads/AdsConfig.h"

namespace bl {

namespace {

std::optional<Value> readDocument(const ContentFiles& files, const char* relative, std::vector<std::string>& errors) {
  // One string serves both steps: either the read or the parse fills it, so a failure adds a
  // single line.
  std::string error;
  auto text = files.read(relative, error);
  std::optional<Value> doc;
  if (text) doc = JsonReader::parse(*text, error);
  if (!doc) errors.push_back(std::string("content/") + relative + ": " + error);
  return doc;
}

// A refused link name or address as one printable log line of bounded
// length: the text may hold line breaks, terminal escapes or megabytes.
std::string shown(const std::string& text) {
  // A line break, byte 0x0a, comes out as \x0a: the high four bits pick '0', the low four 'a'.
  // Bytes from 0x7f up are escaped as well, and the unsigned type keeps the table index within 0
  // to 15. The limit counts input bytes, so 200 of them can print as up to 800 characters.
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < text.size() && i < 200; ++i) {
    const unsigned char ch = static_cast<unsigned char>(text[i]);
    if (ch < 0x20 || ch >= 0x7f) out += std::string("\\x") + kHex[ch >> 4] + kHex[ch & 15];
    else out += static_cast<char>(ch);
  }
  if (text.size() > 200) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

}  // namespace

bool ContentManifest::readBuildOrder(const ContentFiles& files, std::vector<std::string>& order,
                                     std::vector<std::string>& errors) {
  const std::string label = "content/build.json";
  auto doc = readDocument(files, "build.json", errors);
  if (!doc) return false;
  const Value* scenes = doc->find("scenes");
  if (!scenes || !scenes->isArray()) {
    errors.push_back(label + ": \"scenes\" must be the array of scene names in build order");
    return false;
  }
  // With no scene there is nothing to start.
  if (scenes->asArray().empty()) {
    errors.push_back(label + " lists no scenes");
    return false;
  }
  // The caller's list may already hold errors from elsewhere, so success is judged by whether it
  // grew, not by whether it is empty.
  size_t before = errors.size();
  std::vector<std::string> names;
  std::unordered_set<std::string> listed;
  for (size_t i = 0; i < scenes->asArray().size(); ++i) {
    const Value& v = scenes->asArray()[i];
    std::string where = label + ": scene " + std::to_string(i) + ": ";
    // The path check alone would accept "a/b", so slashes are refused separately. The type test
    // must come first, since the others read the value as a string.
    if (!v.isString() || v.asString().find('/') != std::string::npos || !ContentFiles::isSafeRelativePath(v.asString()))
      errors.push_back(where + (v.isString() ? "\"" + shown(v.asString()) + "\" is not a plain scene name"
                                             : codec::expected("a scene name", v)));
    else if (!listed.insert(v.asString()).second)
      errors.push_back(where + "\"" + shown(v.asString()) + "\" is listed twice");
    else names.push_back(v.asString());
  }
  if (errors.size() != before) return false;
  // The caller's order is replaced only when all names passed; after an error it keeps its former
  // content.
  order = std::move(names);
  return true;
}

bool ContentManifest::readLinks(const ContentFiles& files, std::vector<std::pair<std::string, std::string>>& links,
                                std::vector<std::string>& errors) {
  if (!files.exists("links.json")) return true;
  const std::string label = "content/links.json";
  auto doc = readDocument(files, "links.json", errors);
  if (!doc) return false;
  if (!doc->isMap()) {
    errors.push_back(label + ": expected a table of link names and web addresses");
    return false;
  }
  size_t before = errors.size();
  for (const auto& [name, url] : doc->asMap()) {
    // One bad address does not discard the rest: good links are still appended, and the false
    // result tells that some were refused.
    if (!url.isString() || !System::isSafeWebAddress(url.asString()))
      errors.push_back(label + ": link '" + shown(name) + "': " +
                       (url.isString() ? "\"" + shown(url.asString()) + "\" is not an http or https address"
                                       : codec::expected("a web address", url)));
    else links.emplace_back(name, url.asString());
  }
  return errors.size() == before;
}

bool ContentManifest::readAds(const ContentFiles& files, AdsConfig& config, std::vector<std::string>& errors) {
  if (!files.exists("ads.json")) return true;
  auto doc = readDocument(files, "ads.json", errors);
  if (!doc) return false;
  // Collected apart from the caller's errors so that each can be given the file name, and so that
  // the result depends on this file alone. The config is assigned even when there are problems.
  std::vector<std::string> problems;
  config = AdsConfig::fromSettings(&*doc, problems);
  for (const std::string& p : problems) errors.push_back("content/ads.json: " + p);
  return problems.empty();
}

}  // namespace bl
