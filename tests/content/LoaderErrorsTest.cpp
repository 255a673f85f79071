// A broken scene file is refused as a whole, with one clear message per
// fault naming file, object path and field.
#include <gtest/gtest.h>

#include "ContentTestKit.h"

namespace bl::test {
namespace {

// Opening and closing brackets balance, so the text is well-formed JSON and nothing but the depth
// limit can refuse it; a depth of 2 gives "[[]]".
std::string deepArray(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }
// Where the reader stops in {"clips": [[[...]]]}: the 65th open container.
std::string deepPath() {
  // The root object is the first container and the array under "clips" the second. Adding 62 index
  // steps reaches the 64th, and that is the path the message carries when one more array opens
  // inside it.
  std::string path = "clips";
  for (int i = 0; i < 62; ++i) path += "[0]";
  return path;
}

// One row of the fault table. The expected text is compared whole, so a row should hold a single
// fault: a second one would add a line to the message.
struct BrokenCase {
  const char* what;
  std::string objects;  // the scene's "objects" array, or a whole file when it does not start with '['
  std::string error;
};

// Has to stay above the table: both are built at start-up in the order they are defined here, and
// the rows read this string while they are being built.
const std::string F = "content/scenes/Broken.json: ";

// Parts that have no name to go by are counted from 0, so "element 1" is the second entry of an
// array. The number limits are those of the field's type: 3000000000 is above 2147483647 and 1e39
// is above a float's roughly 3.4e38. In the "not JSON" row the text ends after 13 characters, so
// the reader reports column 14.
const BrokenCase kBroken[] = {
    {"unknown class", R"([{"name": "A", "components": [{"type": "Nope"}]}])",
     F + "object 'A' component 'Nope': no such class"},
    {"unknown field", R"([{"name": "A", "components": [{"type": "Probe", "Speeed": 1}]}])",
     F + "object 'A' component 'Probe' field 'Speeed': no such field"},
    {"wrong type", R"([{"name": "A", "components": [{"type": "Probe", "Speed": "fast"}]}])",
     F + "object 'A' component 'Probe' field 'Speed': expected a number, got string"},
    {"missing reference", R"([{"name": "Canvas", "components": [{"type": "Probe", "Target": "Canvas/Panl"}]}])",
     F + "object 'Canvas' component 'Probe' field 'Target': no object \"Canvas/Panl\" in the scene"},
    {"missing reference in an array", R"([{"name": "A", "components": [{"type": "Probe", "Points": ["A", "B"]}]}])",
     F + "object 'A' component 'Probe' field 'Points': element 1: no object \"B\" in the scene"},
    {"reference to an object without the component",
     R"([{"name": "A", "components": [{"type": "Probe", "Peer": "B"}]}, {"name": "B"}])",
     F + "object 'A' component 'Probe' field 'Peer': object \"B\" has no component of the type this field needs"},
    {"missing asset", R"([{"name": "A", "components": [{"type": "Probe", "Paint": "Nope"}]}])",
     F + "object 'A' component 'Probe' field 'Paint': no material \"Nope\""},
    {"missing prefab", R"([{"name": "A", "children": [{"prefab": "props/Nope"}]}])",
     F + "child 0 of 'A': prefab 'props/Nope': no such file"},
    {"prefab outside prefabs/", R"([{"prefab": "../scenes/Broken"}])",
     F + "object 0: \"prefab\": \"../scenes/Broken\" is not a path under prefabs/"},
    {"duplicate sibling name", R"([{"name": "A", "children": [{"name": "B"}, {"name": "B"}]}])",
     F + "object 'A/B': duplicate name (the names of siblings must be unique)"},
    {"duplicate root name", R"([{"name": "A"}, {"name": "A"}])",
     F + "object 'A': duplicate name (the names of siblings must be unique)"},
    {"integer out of range", R"([{"name": "A", "components": [{"type": "Probe", "Count": 3000000000}]}])",
     F + "object 'A' component 'Probe' field 'Count': integer out of the 32-bit range"},
    {"fraction for an integer", R"([{"name": "A", "components": [{"type": "Probe", "Count": 1.5}]}])",
     F + "object 'A' component 'Probe' field 'Count': expected an integer, got 1.500000"},
    {"float out of range", R"([{"name": "A", "components": [{"type": "Probe", "Speed": 1e39}]}])",
     F + "object 'A' component 'Probe' field 'Speed': number out of the float range"},
    {"short vector", R"([{"name": "A", "position": [1, 2]}])",
     F + "object 'A' field 'position': expected [x, y, z], got an array of 2"},
    {"component's own check", R"([{"name": "A", "components": [{"type": "Probe", "Count": -1}]}])",
     F + "object 'A' component 'Probe': Count must not be negative"},
    {"required field not given", R"([{"name": "A", "components": [{"type": "Anchored"}]}])",
     F + "object 'A' component 'Anchored' field 'Anchor': required, but the scene does not give it"},
    {"required field given as null", R"([{"name": "A", "components": [{"type": "Anchored", "Anchor": null}]}])",
     F + "object 'A' component 'Anchored' field 'Anchor': required, but the scene does not give it"},
    {"required field given in a prefab, taken back by an override", R"({"objects": [{"prefab": "Rope",
       "overrides": [{"path": "", "type": "Anchored", "field": "Anchor", "value": null}]}]})",
     F + "object 'Rope' component 'Anchored' field 'Anchor': required, but the scene does not give it"},
    {"object without a name", R"([{"tag": "Player"}])", F + "object 0: an object needs a \"name\""},
    {"name with a slash", R"([{"name": "A/B"}])", F + "object 0: \"name\": a name is not empty and holds no '/'"},
    {"misspelt object key", R"([{"name": "A", "positon": [0, 0, 0]}])", F + "object 0: unknown key \"positon\""},
    {"component without a type", R"([{"name": "A", "components": [{"Speed": 1}]}])",
     F + "object 'A' component 0: a component needs its class as \"type\""},
    {"enabled not a bool", R"([{"name": "A", "components": [{"type": "Probe", "enabled": 1}]}])",
     F + "object 'A' component 'Probe' field 'enabled': expected a bool, got number"},
    {"objects not an array", R"({"objects": {"name": "A"}})",
     F + "\"objects\": expected an array of objects, got object"},
    {"unknown top-level key", R"({"object": []})", F + "unknown key \"object\""},
    {"not JSON", R"({"objects": [)",
     F + "line 1, column 14: syntax error while parsing value - unexpected end of input; expected '[', '{', or a "
         "literal"},
    {"duplicate key", R"([{"name": "A", "name": "B"}])", F + "objects[0]: duplicate key \"name\""},
    {"nesting too deep", R"({"objects": [], "clips": )" + deepArray(70) + "}",
     F + deepPath() + ": nested deeper than 64 levels"},
    {"asset with an unknown field", R"({"materials": {"Red": {"colour": [1, 0, 0, 1]}}})",
     F + "material 'Red' field 'colour': no such field"},
    {"metallic above 1", R"({"materials": {"Red": {"metallic": 1.5}}})",
     F + "material 'Red' field 'metallic': expected a number from 0 to 1"},
    {"roughness not a number", R"({"materials": {"Red": {"roughness": "shiny"}}})",
     F + "material 'Red' field 'roughness': expected a number from 0 to 1, got string"},
    {"alpha cut-off below 0", R"({"materials": {"Red": {"alphaCutoff": -0.1}}})",
     F + "material 'Red' field 'alphaCutoff': expected a number from 0 to 1"},
    {"unknown alpha mode", R"({"materials": {"Red": {"alphaMode": "glass"}}})",
     F + "material 'Red' field 'alphaMode': expected \"opaque\", \"mask\" or \"blend\", got string"},
    {"emissive with alpha", R"({"materials": {"Red": {"emissive": [1, 0, 0, 1]}}})",
     F + "material 'Red' field 'emissive': expected [r, g, b], got an array of 4"},
    {"emissive too bright", R"({"materials": {"Red": {"emissive": [2, 0, 0]}}})",
     F + "material 'Red' field 'emissive': expected [r, g, b], each from 0 to 1"},
    {"double-sided not a bool", R"({"materials": {"Red": {"doubleSided": 1}}})",
     F + "material 'Red' field 'doubleSided': expected a bool, got number"},
    {"clip outside the content folder", R"({"clips": {"Horn": {"file": "/etc/passwd"}}})",
     F + "clip 'Horn' field 'file': \"/etc/passwd\" is not a path inside the content folder"},
    {"missing shared asset file", R"({"assets": "nope"})", F + "assets 'nope': no such file"},
};

// Each row gets a kit of its own, so no scene or asset of an earlier row can hide or cause a fault
// in a later one.
TEST(LoaderErrors, EachFaultGivesItsOwnMessageAndRefusesTheFile) {
  for (const auto& c : kBroken) {
    // A row that starts with '[' is wrapped into an "objects" key; others are taken as a whole
    // file, which lets them break the top-level keys or the JSON itself. front() needs a row that
    // is not empty.
    std::string text = c.objects.front() == '[' ? R"({"objects": )" + c.objects + "}" : c.objects;
    // Rope.json is in the store for all rows but used by one. It ties Anchor to its own Post, and
    // that row sets Anchor back to null through an override: a required field is judged on its
    // final value, and null counts as not given.
    ContentTestKit kit({{"scenes/Broken.json", text},
                        {"prefabs/Rope.json",
                         R"({"object": {"name": "Rope", "children": [{"name": "Post"}],
                             "components": [{"type": "Anchored", "Anchor": "./Post"}]}})"}});
    std::string error;
    EXPECT_FALSE(kit.load("Broken", &error)) << c.what;
    // The Anchored rows also need the loader to skip validate() once the required field is
    // missing: that check reads the anchor's name, and there is no anchor to ask.
    EXPECT_EQ(error, c.error) << c.what;
  }
}

// Loading goes on after the first fault. The unknown class in B comes ahead of both faults in A,
// although A is written first, and within A, Count precedes Speed although the text has them the
// other way round.
TEST(LoaderErrors, AllFaultsOfAFileAreListed) {
  ContentTestKit kit({{"scenes/Broken.json", R"({"objects": [
      {"name": "A", "components": [{"type": "Probe", "Speed": "x", "Count": 0.5}]},
      {"name": "B", "components": [{"type": "Nope"}]}]})"}});
  std::string error;
  EXPECT_FALSE(kit.load("Broken", &error));
  // Faults of the tree come first, then those of the fields.
  EXPECT_EQ(error, F + "object 'B' component 'Nope': no such class\n" + F +
                       "object 'A' component 'Probe' field 'Count': expected an integer, got 0.500000\n" + F +
                       "object 'A' component 'Probe' field 'Speed': expected a number, got string");
}

TEST(LoaderErrors, PrefabFaultsNameThePrefabAndTheScene) {
  // Loop holds itself as a child, which would expand without end if it were not caught on the way
  // down. In Bad, the override with an unknown path does not stop the next one from being looked
  // at.
  ContentTestKit kit({
      {"prefabs/Loop.json", R"({"object": {"name": "Loop", "children": [{"prefab": "Loop"}]}})"},
      {"prefabs/Bad.json", R"({"object": {"name": "Bad", "components": [{"type": "Probe", "Target": "Nope"}]}})"},
      {"scenes/Broken.json", R"({"objects": [{"prefab": "Loop"}, {"prefab": "Bad",
         "overrides": [{"path": "Wheel", "type": "Probe", "field": "Count", "value": 1},
                       {"path": "", "type": "Probe", "field": "Cout", "value": 1}]}]})"},
  });
  std::string error;
  EXPECT_FALSE(kit.load("Broken", &error));
  const std::string inScene = " (in content/scenes/Broken.json): ";
  // The file a message names is the one the faulty text stands in: prefab text gives the prefab
  // and the scene using it, overrides give the scene alone. Target's "Nope" is searched inside
  // Bad, hence "in the prefab".
  EXPECT_EQ(error, "content/prefabs/Loop.json" + inScene +
                       "child 0 of 'Loop': prefab 'Loop': the prefab contains itself\n" + F +
                       "object 'Bad' \"overrides\" 0: no object \"Wheel\" in the prefab\n" + F +
                       "object 'Bad' component 'Probe' field 'Cout': no such field\n" + "content/prefabs/Bad.json" +
                       inScene + "object 'Bad' component 'Probe' field 'Target': no object \"Nope\" in the prefab");
}

TEST(LoaderErrors, ARefusedFileLeavesNoHalfBuiltScene) {
  // The good object A stands ahead of the broken B, so a loader that built as it read would have A
  // in place by the time it met the unknown class.
  ContentTestKit kit(
      {{"scenes/Broken.json", R"({"objects": [{"name": "A"}, {"name": "B", "components": [{"type": "Nope"}]}]})"},
       {"scenes/Good.json", R"({"objects": [{"name": "Keep"}]})"}});
  ASSERT_TRUE(kit.load("Good"));
  EXPECT_FALSE(kit.load("Broken"));
  // Whatever the engine shows now, it is not part of the refused file.
  Scene* s = kit.engine.activeScene();
  // Two outcomes pass: no scene at all, or Good still active and without A.
  EXPECT_TRUE(!s || (s->name() == "Good" && s->find("A") == nullptr)) << (s ? s->name() : std::string());
  // A file that is not there at all never unloads the current scene.
  ASSERT_TRUE(kit.load("Good"));
  // Good is loaded again just above because the refused file may have left no scene. Here the
  // check is stricter: a null scene fails.
  EXPECT_FALSE(kit.load("Missing"));
  ASSERT_NE(kit.engine.activeScene(), nullptr);
  EXPECT_EQ(kit.engine.activeSceneName(), "Good");
}

}  // namespace
}  // namespace bl::test
