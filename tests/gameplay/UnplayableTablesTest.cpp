// Level tables that would leave a level unwinnable or pay the wrong reward
// are refused at load, and the content check names them: a checkpoint
// route without a gate (its final parking would never show) and a mode-3
// reward table shorter or longer than the level list.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

#include "content/ContentChecker.h"
#include "content/ContentFiles.h"
#include "kit/TempFolder.h"

namespace bl::test {
namespace {

struct Case {
  const char* what;
  const char* file;  // under content/, edited
  std::function<void(nlohmann::json&)> edit;
  std::string error;  // one of the check's errors: the scene that holds it is refused
};

// The entry of `list` whose `key` reads `value`: a component by its type, an
// object by its name.
nlohmann::json& entry(nlohmann::json& list, const char* key, const char* value) {
  for (auto& e : list)
    if (e[key] == value) return e;
  ADD_FAILURE() << "no " << key << " " << value;
  static nlohmann::json none;
  return none;
}

nlohmann::json& rewards(nlohmann::json& scene) {
  return entry(entry(scene["objects"], "name", "GP_Manager")["components"], "type", "GP_Manager")["Total_Points"];
}

TEST(UnplayableTables, AreRefusedAndReportedByTheContentCheck) {
  const Case cases[] = {
      {"a route without gates", "prefabs/levels/m1/Level2.json",
       [](nlohmann::json& level) {
         entry(entry(level["object"]["children"], "name", "Route")["components"], "type",
               "CheckpointController")["CheckpointsList"] = nlohmann::json::array();
       },
       "content/scenes/GamePlay.json: object 'Levels/Level2/Route' component 'CheckpointController': "
       "CheckpointsList is empty: a route needs at least one gate before its final parking"},
      {"a reward table one short", "scenes/GamePlay_Torvane.json",
       [](nlohmann::json& scene) { rewards(scene).erase(19); },
       "content/scenes/GamePlay_Torvane.json: object 'GP_Manager' component 'GP_Manager': Total_Points has 19 "
       "entries but Game_Manager's Levels 20: every level needs its reward"},
      {"a reward table one too long", "scenes/GamePlay_Torvane.json",
       [](nlohmann::json& scene) { rewards(scene).push_back(5); },
       "content/scenes/GamePlay_Torvane.json: object 'GP_Manager' component 'GP_Manager': Total_Points has 21 "
       "entries but Game_Manager's Levels 20: every level needs its reward"},
  };
  ContentFiles shipped(shippedContent());
  ASSERT_TRUE(ContentChecker::check(shipped).errors.empty()) << "the shipped content passes";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    auto text = shipped.read(c.file, error);
    ASSERT_TRUE(text) << error;
    nlohmann::json doc = nlohmann::json::parse(*text);
    c.edit(doc);
    ContentFiles edited(shippedContent());
    edited.put(c.file, doc.dump(1));
    const ContentChecker::Report report = ContentChecker::check(edited);
    bool found = false;
    for (const std::string& e : report.errors) found = found || e == c.error;
    std::string all;
    for (const std::string& e : report.errors) all += "\n  " + e;
    EXPECT_TRUE(found) << "errors:" << all;
    EXPECT_GE(report.badFiles, 1);
  }
}

}  // namespace
}  // namespace bl::test
