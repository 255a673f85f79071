// Scene files become objects, components and filled fields.
#include <gtest/gtest.h>

#include <cmath>

#include "ContentTestKit.h"
#include "content/ContentManifest.h"
#include "content/JsonReader.h"

namespace bl::test {
namespace {

// Manager points at Other and Canvas/Panel, which stand later in the text, and the assets name one
// another across their tables. Other covers the off states: inactive, a disabled component and a
// null reference. Rotations are written as Euler angles in degrees, although Turn is a quaternion.
const char* kEveryField = R"({
  "materials": {"Red": {"color": [1, 0, 0, 1], "mainTexture": "Grid", "mainTextureOffset": [0.5, 0],
                        "mainTextureScale": [2, 2], "unlit": true}},
  "textures": {"Grid": {"source": "checker:333333,3a3a3a"}},
  "sprites": {"Ring": {"shape": "ring", "texture": "Grid"}},
  "clips": {"Horn": {"file": "audio/horn.wav", "lengthSeconds": 0.75}},
  "objects": [
    {"name": "Manager", "tag": "GameController", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
     "components": [{"type": "Probe", "Flag": true, "Count": 2147483647, "Speed": 2.5, "Precise": 0.1,
                     "Label": "Level 1", "Offset": [1, -1], "Point": [0, 0.5, -4], "Tint": [0.1, 0.2, 0.3, 1],
                     "Turn": [0, 270, 0], "Target": "Canvas/Panel", "Peer": "Other", "Paint": "Red",
                     "Sound": "Horn", "Points": ["Other", "Canvas", "Canvas/Panel"], "Limits": [1, 2.5, -3],
                     "Names": ["a", "", "c"]}]},
    {"name": "Other", "active": false, "components": [{"type": "Probe", "Count": 1, "Target": null, "enabled": false}]},
    {"name": "Canvas", "children": [{"name": "Panel", "position": [0, 1, 0]}]}
  ]
})";

// Close enough for floats that went through float precision and Euler
// angles that went through a quaternion.
bool nearlySame(const Value& a, const Value& b) {
  // The tolerance is absolute. 0.1 kept as a float is off by about 1.5e-9 and passes; 270 degrees
  // read back as -90 would fail, though the turn is the same.
  if (a.isNumber() && b.isNumber()) return std::fabs(a.asNumber() - b.asNumber()) < 1e-4;
  if (a.isArray() && b.isArray()) {
    if (a.asArray().size() != b.asArray().size()) return false;
    for (size_t i = 0; i < a.asArray().size(); ++i)
      if (!nearlySame(a.asArray()[i], b.asArray()[i])) return false;
    return true;
  }
  if (a.isString() && b.isString()) return a.asString() == b.asString();
  if (a.isBool() && b.isBool()) return a.asBool() == b.asBool();
  // Values of different kinds fall through to this line and compare unequal, as a number against a
  // string does; two nulls compare equal.
  return a.isNull() && b.isNull();
}

// Loads the scene, parses the same text a second time on its own, and compares the written keys
// with what the fields' getters return. Going by the keys in the text means that a field added to
// Manager's Probe is covered without another line here.
TEST(Loader, EveryFieldKindRoundTrips) {
  ContentTestKit kit({{"scenes/Every.json", kEveryField}});
  std::string error;
  ASSERT_TRUE(kit.load("Every", &error)) << error;

  std::string parseError;
  auto doc = JsonReader::parse(kEveryField, parseError);
  ASSERT_TRUE(doc) << parseError;
  // The Probe on Manager: first object, first component. The reference points into doc, which has
  // to outlive the loop.
  const Value& written = doc->find("objects")->asArray()[0].find("components")->asArray()[0];
  Probe& probe = kit.component<Probe>("Manager");
  const ClassInfo& info = probe.classInfo();
  for (const auto& [key, value] : written.asMap()) {
    // This key picks the class and is not registered as a field, so the lookup below would find
    // nothing and stop the test.
    if (key == "type") continue;
    const FieldInfo* field = info.findField(key);
    ASSERT_NE(field, nullptr) << key;
    ASSERT_TRUE(field->get) << key;
    EXPECT_TRUE(nearlySame(field->get(probe), value)) << "field " << key << " did not read back as written";
  }
  // References point at the very objects, not just at the same names.
  EXPECT_EQ(probe.Target.get(), &kit.object("Canvas/Panel"));
  EXPECT_EQ(probe.Peer.get(), &kit.component<Probe>("Other"));
  ASSERT_EQ(probe.Points.size(), 3u);
  EXPECT_EQ(probe.Points[1].get(), &kit.object("Canvas"));
  // The largest value the field can hold; passing through a float on the way would have rounded it
  // to 2147483648.
  EXPECT_EQ(probe.Count, INT32_MAX);
}

TEST(Loader, ObjectsKeepTheirTransformTagAndFlags) {
  ContentTestKit kit({{"scenes/Every.json", kEveryField}});
  ASSERT_TRUE(kit.load("Every"));
  Object& manager = kit.object("Manager");
  EXPECT_EQ(manager.tag(), "GameController");
  // Small whole numbers are exact in a float, so position and scale compare with ==; the angle
  // went through a quaternion and needs a margin.
  EXPECT_EQ(manager.localPosition(), Vec3(1, 2, 3));
  EXPECT_EQ(manager.localScale(), Vec3(2, 2, 2));
  EXPECT_NEAR(manager.eulerAngles().y, 90.f, 1e-3);
  // World position: Canvas gives no position of its own, so Panel's local y of 1 comes through
  // unchanged.
  EXPECT_NEAR(kit.object("Canvas/Panel").position().y, 1.f, 1e-6);
  // Inactive objects are still found by path. The object's active flag and the component's enabled
  // flag are separate, and the text turns both off.
  EXPECT_FALSE(kit.object("Other").activeSelf());
  EXPECT_FALSE(kit.component<Probe>("Other").enabled());
  EXPECT_TRUE(manager.activeSelf());
}

TEST(Loader, AssetTablesBecomeNamedAssets) {
  ContentTestKit kit({{"scenes/Every.json", kEveryField}});
  ASSERT_TRUE(kit.load("Every"));
  // The cast yields null for a missing asset as well as for one of another type, so the single
  // ASSERT below covers both before the pointers are used.
  auto* red = dynamic_cast<Material*>(kit.scene().findAsset("material", "Red"));
  auto* grid = dynamic_cast<Texture*>(kit.scene().findAsset("texture", "Grid"));
  auto* ring = dynamic_cast<Sprite*>(kit.scene().findAsset("sprite", "Ring"));
  auto* horn = dynamic_cast<AudioClip*>(kit.scene().findAsset("clip", "Horn"));
  ASSERT_TRUE(red && grid && ring && horn);
  EXPECT_EQ(red->color, Vec4(1, 0, 0, 1));
  EXPECT_EQ(red->mainTexture, grid);
  EXPECT_EQ(red->mainTextureOffset, Vec2(0.5f, 0.f));
  EXPECT_EQ(red->mainTextureScale, Vec2(2.f, 2.f));
  EXPECT_TRUE(red->unlit);
  EXPECT_EQ(grid->source, "checker:333333,3a3a3a");
  EXPECT_EQ(ring->shape, "ring");
  EXPECT_EQ(ring->texture, grid);
  EXPECT_EQ(horn->file, "audio/horn.wav");
  EXPECT_FLOAT_EQ(horn->lengthSeconds, 0.75f);
  EXPECT_EQ(kit.component<Probe>("Manager").Paint, red);
}

// What a material does not say it keeps from the defaults; what it says
// it gets. An alpha below 1 blends unless a mode says otherwise.
TEST(Loader, MaterialsReadTheirSurface) {
  ContentTestKit kit({{"scenes/Paints.json", R"({
    "materials": {
      "Plain": {"color": [0.5, 0.5, 0.5, 1]},
      "Chrome": {"metallic": 1, "roughness": 0.15, "doubleSided": true},
      "Lamp": {"emissive": [1, 0.9, 0.6], "unlit": true},
      "Fence": {"alphaMode": "mask", "alphaCutoff": 0.35},
      "Glass": {"color": [0.4, 0.6, 0.8, 0.3]},
      "Sticker": {"color": [1, 1, 1, 0.5], "alphaMode": "opaque"}},
    "objects": []})"}});
  ASSERT_TRUE(kit.load("Paints"));
  auto material = [&](const char* name) { return *dynamic_cast<Material*>(kit.scene().findAsset("material", name)); };
  const Material plain = material("Plain"), chrome = material("Chrome"), lamp = material("Lamp"),
                 fence = material("Fence"), glass = material("Glass"), sticker = material("Sticker");
  // Plain sets nothing but its colour, so its values are the defaults, among them roughness 0.8
  // and cut-off 0.5.
  EXPECT_EQ(plain.metallic, 0.f);
  EXPECT_FLOAT_EQ(plain.roughness, 0.8f);
  EXPECT_EQ(plain.emissive, Vec3(0.f));
  EXPECT_FALSE(plain.doubleSided);
  // Plain gives no mode and has alpha 1, so it comes out opaque. Glass, also without a mode,
  // blends at alpha 0.3, while Sticker at 0.5 stays opaque because it says so.
  EXPECT_EQ(plain.effectiveAlphaMode(), AlphaMode::Opaque);
  EXPECT_FLOAT_EQ(plain.alphaCutoff, 0.5f);
  EXPECT_EQ(chrome.metallic, 1.f);
  EXPECT_FLOAT_EQ(chrome.roughness, 0.15f);
  EXPECT_TRUE(chrome.doubleSided);
  EXPECT_EQ(lamp.emissive, Vec3(1.f, 0.9f, 0.6f));
  EXPECT_EQ(fence.effectiveAlphaMode(), AlphaMode::Mask);
  EXPECT_FLOAT_EQ(fence.alphaCutoff, 0.35f);
  EXPECT_EQ(glass.effectiveAlphaMode(), AlphaMode::Blend);
  EXPECT_EQ(sticker.effectiveAlphaMode(), AlphaMode::Opaque);
}

TEST(Loader, SharedAssetFilesAreUsedByName) {
  // The scene has no asset tables of its own. "common" stands for assets/common.json, and the list
  // form of "assets" brings in several files, here one for the material and one for the clip.
  ContentTestKit kit({
      {"assets/common.json", R"({"materials": {"Asphalt": {"color": [0.2, 0.2, 0.2, 1]}}})"},
      {"assets/audio.json", R"({"clips": {"Click": {"file": "audio/click.wav"}}})"},
      {"scenes/A.json", R"({"assets": ["common", "audio"], "objects": [
         {"name": "P", "components": [{"type": "Probe", "Paint": "Asphalt", "Sound": "Click"}]}]})"},
  });
  std::string error;
  ASSERT_TRUE(kit.load("A", &error)) << error;
  Probe& p = kit.component<Probe>("P");
  ASSERT_NE(p.Paint, nullptr);
  EXPECT_EQ(p.Paint->name(), "Asphalt");
  ASSERT_NE(p.Sound, nullptr);
  EXPECT_EQ(p.Sound->file, "audio/click.wav");
}

TEST(Loader, ReferencesMayPointForwardAndRelative) {
  // Target names an object that stands later in the file, so references have to be resolved once
  // the whole tree exists. "." is the object carrying the component and "./Own" its child; without
  // the leading dot a path starts at the scene's root.
  ContentTestKit kit({{"scenes/A.json", R"({"objects": [
      {"name": "First", "components": [{"type": "Probe", "Target": "Last/Child", "Points": [".", "./Own"]}],
       "children": [{"name": "Own"}]},
      {"name": "Last", "children": [{"name": "Child"}]}]})"}});
  std::string error;
  ASSERT_TRUE(kit.load("A", &error)) << error;
  Probe& p = kit.component<Probe>("First");
  EXPECT_EQ(p.Target.get(), &kit.object("Last/Child"));
  EXPECT_EQ(p.Points[0].get(), &kit.object("First"));
  EXPECT_EQ(p.Points[1].get(), &kit.object("First/Own"));
}

// Target's "Tip" is a path from the prefab's root. Tip has a Probe of its own, which gives a scene
// something to override below the root.
const char* kConePrefab = R"({
  "materials": {"Orange": {"color": [1, 0.5, 0, 1]}},
  "object": {"name": "Cone", "tag": "Obstacle", "scale": [1, 2, 1],
             "components": [{"type": "Probe", "Count": 3, "Target": "Tip", "Paint": "Orange", "Label": "cone"}],
             "children": [{"name": "Tip", "position": [0, 1, 0],
                           "components": [{"type": "Probe", "Target": null}]}]}
})";

TEST(Prefabs, InstancesShareTheFileAndTakeOverrides) {
  ContentTestKit kit({
      {"prefabs/props/Cone.json", kConePrefab},
      {"scenes/A.json", R"({"objects": [
        {"name": "Hud"},
        {"prefab": "props/Cone", "name": "ConeA", "position": [5, 0, 0]},
        {"prefab": "props/Cone", "name": "ConeB", "tag": "Untagged", "active": false,
         "overrides": [{"path": "", "type": "Probe", "field": "Count", "value": 9},
                       {"path": "Tip", "type": "Probe", "field": "Target", "value": "Hud"}],
         "components": [{"type": "Probe", "Label": "extra", "Target": "ConeB/Tip"}],
         "children": [{"name": "Flag"}]}
      ]})"},
  });
  std::string error;
  ASSERT_TRUE(kit.load("A", &error)) << error;
  Object& a = kit.object("ConeA");
  Object& b = kit.object("ConeB");
  EXPECT_EQ(a.tag(), "Obstacle");
  EXPECT_EQ(a.localPosition(), Vec3(5, 0, 0));
  EXPECT_EQ(a.localScale(), Vec3(1, 2, 1));  // the prefab's, not replaced
  EXPECT_EQ(b.tag(), "Untagged");
  EXPECT_FALSE(b.activeSelf());

  // Paths inside the prefab are relative to each instance's root.
  Probe& pa = *a.getComponent<Probe>();
  EXPECT_EQ(pa.Target.get(), &kit.object("ConeA/Tip"));
  EXPECT_EQ(pa.Count, 3);
  ASSERT_NE(pa.Paint, nullptr);
  EXPECT_EQ(pa.Paint->name(), "Orange");

  Probe& pb = *b.getComponent<Probe>();
  EXPECT_EQ(pb.Count, 9);       // overridden
  EXPECT_EQ(pb.Label, "cone");  // untouched by the override
  EXPECT_EQ(pb.Target.get(), &kit.object("ConeB/Tip"));
  // "Hud" was given in an override, which is scene text, so it is looked up from the scene's root.
  // Read as a prefab path it would not be found, as the cone has no Hud.
  EXPECT_EQ(kit.object("ConeB/Tip").getComponent<Probe>()->Target.get(), &kit.object("Hud"));
  // The override belongs to ConeB alone; had it been written into the shared prefab, this Tip
  // would point at Hud as well.
  EXPECT_EQ(kit.object("ConeA/Tip").getComponent<Probe>()->Target.get(), nullptr);

  // Added components and children; written in the scene, so scene paths.
  ASSERT_EQ(b.components().size(), 2u);
  auto* extra = dynamic_cast<Probe*>(b.components()[1].get());
  ASSERT_NE(extra, nullptr);
  EXPECT_EQ(extra->Label, "extra");
  EXPECT_EQ(extra->Target.get(), &kit.object("ConeB/Tip"));
  EXPECT_NE(b.findChild("Flag"), nullptr);
  EXPECT_EQ(a.findChild("Flag"), nullptr);
}

TEST(Prefabs, NestedPrefabsResolveAgainstTheirOwnRoot) {
  // Wheel is used twice, and "Hub" has to mean the Hub of the instance it is in. Car's own path
  // "FrontLeft/Hub" uses the name it gives its wheel and starts at Car's root, so it holds when
  // the scene renames the car to Player. "Wheel" is a path from prefabs/, not from the vehicles
  // folder Car.json is in.
  ContentTestKit kit({
      {"prefabs/Wheel.json", R"({"object": {"name": "Wheel", "components": [{"type": "Probe", "Target": "Hub"}],
                                             "children": [{"name": "Hub"}]}})"},
      {"prefabs/vehicles/Car.json", R"({"object": {"name": "Car",
          "components": [{"type": "Probe", "Target": "FrontLeft/Hub"}],
          "children": [{"prefab": "Wheel", "name": "FrontLeft"}, {"prefab": "Wheel", "name": "FrontRight"}]}})"},
      {"scenes/A.json", R"({"objects": [{"prefab": "vehicles/Car", "name": "Player"}]})"},
  });
  std::string error;
  ASSERT_TRUE(kit.load("A", &error)) << error;
  EXPECT_EQ(kit.component<Probe>("Player").Target.get(), &kit.object("Player/FrontLeft/Hub"));
  EXPECT_EQ(kit.component<Probe>("Player/FrontRight").Target.get(), &kit.object("Player/FrontRight/Hub"));
}

TEST(Prefabs, ARequiredFieldMayComeFromThePrefabOrTheScene) {
  // Loose leaves Anchor empty, so the required check has to wait until the scene's overrides are
  // applied; judged on the prefab alone, it would refuse the scene. Both instances give no name
  // and keep the one in their prefab, which is how the lookups below find them.
  ContentTestKit kit({
      {"prefabs/Rope.json", R"({"object": {"name": "Rope", "children": [{"name": "Post"}],
                                "components": [{"type": "Anchored", "Anchor": "./Post"}]}})"},
      {"prefabs/Loose.json", R"({"object": {"name": "Loose", "components": [{"type": "Anchored"}]}})"},
      {"scenes/Tied.json", R"({"objects": [{"name": "Tree"}, {"prefab": "Rope"}, {"prefab": "Loose",
         "overrides": [{"path": "", "type": "Anchored", "field": "Anchor", "value": "Tree"}]}]})"},
  });
  std::string error;
  ASSERT_TRUE(kit.load("Tied", &error)) << error;
  EXPECT_EQ(kit.component<Anchored>("Rope").Anchor.get(), &kit.object("Rope/Post"));
  EXPECT_EQ(kit.component<Anchored>("Loose").Anchor.get(), &kit.object("Tree"));
}

TEST(BuildOrder, PositionIsTheBuildIndex) {
  ContentTestKit kit({
      {"build.json", R"({"scenes": ["Splash", "MainMenu", "GamePlay"]})"},
      {"scenes/Splash.json", R"({"objects": []})"},
      {"scenes/GamePlay.json", R"({"objects": [{"name": "Level"}]})"},
  });
  std::vector<std::string> order, errors;
  // MainMenu has no file, and reading the order still succeeds. It keeps its slot, which makes
  // GamePlay index 2 and not 1.
  ASSERT_TRUE(ContentManifest::readBuildOrder(kit.loader.files(), order, errors));
  kit.engine.setBuildOrder(order);
  ASSERT_TRUE(kit.load("GamePlay"));
  EXPECT_EQ(kit.engine.activeSceneBuildIndex(), 2);
  EXPECT_EQ(kit.engine.activeSceneName(), "GamePlay");
  ASSERT_TRUE(kit.load("Splash"));
  EXPECT_EQ(kit.engine.activeSceneBuildIndex(), 0);
  // A scene without a file is not loaded, and the current one stays.
  EXPECT_FALSE(kit.load("MainMenu"));
  EXPECT_EQ(kit.engine.activeSceneName(), "Splash");
}

TEST(BuildOrder, BrokenOrdersAreRefused) {
  // Positions in the messages count from 0, so in the list with "A" twice the repeat is scene 1.
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {R"({"scenes": "Splash"})", "content/build.json: \"scenes\" must be the array of scene names in build order"},
      {R"({"scenes": ["A", "A"]})", "content/build.json: scene 1: \"A\" is listed twice"},
      {R"({"scenes": ["../etc"]})", "content/build.json: scene 0: \"../etc\" is not a plain scene name"},
      {R"({"scenes": [7]})", "content/build.json: scene 0: expected a scene name, got number"},
  };
  for (const auto& c : cases) {
    ContentFiles files;
    files.put("build.json", c.text);
    std::vector<std::string> order, errors;
    EXPECT_FALSE(ContentManifest::readBuildOrder(files, order, errors)) << c.text;
    // Stops before errors[0] when the list is empty, and also holds a fault to one message.
    ASSERT_EQ(errors.size(), 1u) << c.text;
    EXPECT_EQ(errors[0], c.error);
  }
}

TEST(Links, OnlyWebAddressesAreTaken) {
  ContentFiles files;
  files.put("links.json", R"({"RateUs": "https://bayline.example/rate", "Bad": "file:///etc/passwd", "Num": 3})");
  std::vector<std::pair<std::string, std::string>> links;
  std::vector<std::string> errors;
  // False means that at least one entry was bad, not that nothing was read: RateUs is still
  // delivered while Bad fails on its scheme and Num on its type.
  EXPECT_FALSE(ContentManifest::readLinks(files, links, errors));
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0].first, "RateUs");
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], "content/links.json: link 'Bad': \"file:///etc/passwd\" is not an http or https address");
  EXPECT_EQ(errors[1], "content/links.json: link 'Num': expected a web address, got number");
}

}  // namespace
}  // namespace bl::test
