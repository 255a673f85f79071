// What the loader reads before any object exists: file paths that stay in
// content/, JSON that cannot blow the stack, and the whole-folder check.
#include <gtest/gtest.h>

#include "ContentTestKit.h"
#include "content/ContentChecker.h"
#include "content/ContentFiles.h"
#include "content/JsonReader.h"

namespace bl::test {
namespace {

// The path is judged as written, not by where it would lead: "./x" would stay inside the folder
// and is still refused, as are doubled or trailing slashes.
TEST(ContentFiles, OnlyPlainRelativePathsAreRead) {
  struct Case {
    const char* path;
    bool safe;
  } cases[] = {
      {"scenes/GamePlay.json", true},
      {"prefabs/vehicles/Car0.json", true},
      {"a", true},
      {"", false},
      {"/etc/passwd", false},
      {"../secret", false},
      {"scenes/../../x", false},
      {"scenes//x", false},
      {"./x", false},
      {"scenes\\x", false},
      {"a\nb", false},
      {"x/", false},
  };
  for (const auto& c : cases) EXPECT_EQ(ContentFiles::isSafeRelativePath(c.path), c.safe) << c.path;
  ContentFiles files;
  std::string error;
  // The store is empty here, so the two messages show the order inside read(): the path is judged
  // before the lookup. Otherwise "../x" would come back as "no such file".
  EXPECT_FALSE(files.read("../x", error));
  EXPECT_EQ(error, "\"../x\" is not a safe relative path");
  EXPECT_FALSE(files.read("scenes/None.json", error));
  EXPECT_EQ(error, "no such file");
}

TEST(ContentFiles, ListsFilesOfAFolderSorted) {
  ContentFiles files;
  files.put("prefabs/vehicles/Car1.json", "{}");
  files.put("prefabs/Cone.json", "{}");
  files.put("prefabs/notes.txt", "");
  files.put("prefabsX/Other.json", "{}");
  // A bare test for the prefix "prefabs" would let "prefabsX/Other.json" in, so the match has to
  // end at a folder boundary. Subfolders are included, and Cone.json comes first though it was put
  // second, since 'C' sorts before 'v'.
  EXPECT_EQ(files.list("prefabs", ".json"),
            (std::vector<std::string>{"prefabs/Cone.json", "prefabs/vehicles/Car1.json"}));
}

TEST(JsonReader, RefusesWhatCouldHurt) {
  struct Case {
    std::string text;
    std::string error;  // "" when it must parse
  } cases[] = {
      {std::string(64, '[') + std::string(64, ']'), ""},
      {std::string(65, '[') + std::string(65, ']'), std::string("[0]").append([] {
         // One "[0]" stands before the append and 62 follow, so the path takes 63 steps down from
         // the root array. That names the 64th array, the deepest one allowed, in which the 65th
         // was about to open.
         std::string s;
         for (int i = 0; i < 62; ++i) s += "[0]";
         return s;
       }()) + ": nested deeper than 64 levels"},
      {"[1e400]", "number overflow parsing '1e400'"},
      {"\"\xff\"",
       "line 1, column 2: syntax error while parsing value - invalid string: ill-formed UTF-8 byte; last read: "
       "'\"<FF>'"},
      {"{\"a\": 1, \"a\": 2}", "top level: duplicate key \"a\""},
      {"",
       "line 1, column 1: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"},
      {"{} {}", "line 1, column 4: syntax error while parsing value - unexpected '{'; expected end of input"},
  };
  for (const auto& c : cases) {
    std::string error;
    // Value and message have to agree: a parse that succeeds leaves the error empty. 1e400 is
    // well-formed but beyond a double's range of about 1.8e308, and in "{} {}" column 4 is the
    // second opening brace.
    auto v = JsonReader::parse(c.text, error);
    EXPECT_EQ(v.has_value(), c.error.empty()) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(ContentChecker, ChecksEveryFileAndListsEveryError) {
  ContentFiles files;
  files.put("build.json", R"({"scenes": ["Good", "Later"]})");
  files.put("links.json", R"({"RateUs": "https://bayline.example/rate"})");
  files.put("ads.json", R"({"interstitialGapSeconds": "soon"})");
  files.put("scenes/Good.json", R"({"assets": "common", "objects": [{"prefab": "Cone", "name": "C"}]})");
  files.put("scenes/Extra.json", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");
  files.put("prefabs/Cone.json", R"({"object": {"name": "Cone", "components": [{"type": "Probe", "Paint": "Red"}]},
                                     "materials": {"Red": {"color": [1, 0, 0, 1]}}})");
  files.put("prefabs/Broken.json", R"({"object": {"name": "B", "components": [{"type": "Probe", "Count": "x"}]}})");
  files.put("assets/common.json", R"({"materials": {"Grey": {"colour": [1, 1, 1, 1]}}})");
  auto report = ContentChecker::check(files);
  EXPECT_EQ(report.filesChecked, 3 + 2 + 2 + 1);
  EXPECT_EQ(report.badFiles, 5);  // ads, Good (through its asset file), Extra, Broken, common
  // Extra sorts before Good, and Good brings in the fault of common.json, which shows again when
  // the asset file is checked by itself. Hence one misspelt field fills two of the five lines.
  EXPECT_EQ(report.errors, (std::vector<std::string>{
                               "content/ads.json: ads.interstitialGapSeconds: expected seconds from 0 to 86400; "
                               "keeping 90",
                               "content/scenes/Extra.json: object 'A' component 'Nope': no such class",
                               "content/assets/common.json: material 'Grey' field 'colour': no such field",
                               "content/prefabs/Broken.json: object 'B' component 'Probe' field 'Count': expected an "
                               "integer, got string",
                               "content/assets/common.json: material 'Grey' field 'colour': no such field",
                           }));
  // Warnings do not make a file bad: build.json lists a scene that has no file and still stays out
  // of badFiles.
  EXPECT_EQ(report.warnings, (std::vector<std::string>{
                                 "content/scenes/Extra.json: not in content/build.json (loadable by name only)",
                                 "content/build.json: scene 'Later' has no file content/scenes/Later.json yet",
                             }));
}

}  // namespace
}  // namespace bl::test
