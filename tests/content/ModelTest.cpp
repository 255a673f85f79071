// Models: a glTF binary becomes nodes, meshes and materials in the engine's
// axes and colour convention; a renderer names a model and a node of it; a
// broken file or a wrong name is refused with a message naming the file.
#include <gtest/gtest.h>

#include <cstring>

#include "ContentTestKit.h"
#include "ModelKit.h"
#include "content/ContentChecker.h"
#include "content/ModelReader.h"
#include "platform/render/Model.h"
#include "platform/render/Renderer.h"

namespace bl::test {
namespace {

// The path is only a name here, since the bytes come from memory. It still matters: image uris are
// resolved against its folder, and a null result leaves the reason in `error`.
std::shared_ptr<ModelData> readKit(const ModelKit& kit, std::string& error) {
  return ModelReader::read(kit.glb(), "models/quad.glb", error);
}

TEST(ModelReader, ReadsNodesMeshesAndMaterialsInTheEngineAxes) {
  std::string error;
  auto model = readKit(ModelKit(), error);
  ASSERT_TRUE(model) << error;
  ASSERT_EQ(model->nodes.size(), 2u);
  EXPECT_EQ(model->nodes[0].name, "Body");
  // The file lists children under their parent; the reader turns that into a parent index on each
  // child, so Wheel points back to Body at 0.
  EXPECT_EQ(model->nodes[1].parent, 0);
  EXPECT_EQ(model->roots, std::vector<int>{0});
  EXPECT_EQ(model->findNode("Wheel"), 1);
  // Names must match whole: "Wheel" is no match for "Wheels", and -1 means not found.
  EXPECT_EQ(model->findNode("Wheels"), -1);

  const ModelPrimitive& quad = model->meshes.at(0).at(0);
  ASSERT_EQ(quad.vertices.size(), 4u);
  // The file's +X is the engine's -X; up and forward stay.
  EXPECT_EQ(quad.vertices[1].position, Vec3(-1, 0, 0));
  // Vertex 2 is (1, 0, 1) in the file, so only its x changes sign.
  EXPECT_EQ(quad.vertices[2].position, Vec3(-1, 0, 1));
  EXPECT_EQ(quad.vertices[0].normal, Vec3(0, 1, 0));
  // Image rows run top down in the file, bottom up in the engine.
  EXPECT_EQ(quad.vertices[0].uv, Vec2(0, 1));
  // The file has (1, 1) here; v becomes 1 - 1 = 0 while u stays.
  EXPECT_EQ(quad.vertices[2].uv, Vec2(1, 0));
  // Linear 0.5 of occlusion is 0.735 in the sRGB convention; alpha stays.
  EXPECT_NEAR(quad.vertices[0].color.r, 0.7354f, 1e-3f);
  EXPECT_EQ(quad.vertices[0].color.a, 1.f);
  // 0 and 1 are the same in linear and sRGB, so white can be compared exactly where converted
  // values need a tolerance.
  EXPECT_EQ(quad.vertices[3].color, Vec4(1.f));
  // The order of the indices is the file's own, although the positions were mirrored; they are
  // only widened from 16 to 32 bits.
  EXPECT_EQ(quad.indices, (std::vector<uint32_t>{0, 2, 1, 0, 3, 2}));
  // Mirroring keeps the winding right: each triangle's cross product points
  // into the solid, against the face's normal.
  for (size_t t = 0; t < quad.indices.size(); t += 3) {
    const Vec3 a = quad.vertices[quad.indices[t]].position, b = quad.vertices[quad.indices[t + 1]].position,
               c = quad.vertices[quad.indices[t + 2]].position;
    // For the first triangle (0, 2, 1) the edges are (-1, 0, 1) and (-1, 0, 0). Their cross
    // product is (0, -1, 0), and its dot product with the normal (0, 1, 0) is -1. Reversing the
    // indices in the reader would flip the sign.
    EXPECT_LT(glm::dot(glm::cross(b - a, c - a), quad.vertices[0].normal), 0.f);
  }

  ASSERT_EQ(model->materials.size(), 1u);
  const Material& paint = *model->materials[0];
  EXPECT_NEAR(paint.color.r, 0.7354f, 1e-3f);
  // The file's 0.214041 is the linear value of sRGB 0.5. The alpha below is also 0.5 in the file
  // and must come through unconverted.
  EXPECT_NEAR(paint.color.g, 0.5f, 1e-3f);
  EXPECT_EQ(paint.color.b, 1.f);
  EXPECT_EQ(paint.color.a, 0.5f);
  ASSERT_NE(paint.mainTexture, nullptr);
  EXPECT_EQ(paint.mainTexture->source, "textures/palette.png");  // beside models/, by its uri
  EXPECT_FALSE(paint.unlit);
  EXPECT_FLOAT_EQ(paint.metallic, 0.25f);
  EXPECT_FLOAT_EQ(paint.roughness, 0.4f);
  EXPECT_NEAR(paint.emissive.g, 0.5f, 1e-3f);  // linear in the file, sRGB in the engine
  EXPECT_EQ(paint.emissive.r, 1.f);
  // The mode comes from the file's alphaMode, not from the colour's alpha of 0.5.
  EXPECT_EQ(paint.effectiveAlphaMode(), AlphaMode::Mask);
  EXPECT_FLOAT_EQ(paint.alphaCutoff, 0.3f);
  EXPECT_TRUE(paint.doubleSided);

  // Left out, the file's defaults: opaque whatever the colour's alpha, one-sided.
  auto plain =
      ModelReader::read(ModelKit().edit(R"(, "alphaMode": "MASK", "alphaCutoff": 0.3, "doubleSided": true)", "").glb(),
                        "models/quad.glb", error);
  // The edit cut the three keys along with their leading comma, so the JSON still parses and only
  // the defaults are under test.
  ASSERT_TRUE(plain) << error;
  EXPECT_EQ(plain->materials[0]->effectiveAlphaMode(), AlphaMode::Opaque);
  EXPECT_FALSE(plain->materials[0]->doubleSided);
}

TEST(ModelReader, ANodeDrawsItselfAndItsChildrenInItsOwnFrame) {
  std::string error;
  auto model = readKit(ModelKit(), error);
  ASSERT_TRUE(model) << error;
  // glm matrices are stored by column, so column 3 holds the translation.
  auto origin = [](const PlacedPrimitive& p) { return Vec3(p.transform[3]); };
  // The body's own place in the file is left out; its wheel keeps its offset.
  auto body = model->placed(model->findNode("Body"));
  // A node comes before its children in the list, which the indices below rely on. Both nodes show
  // the one-primitive quad, hence two entries.
  ASSERT_EQ(body.size(), 2u);
  EXPECT_EQ(origin(body[0]), Vec3(0, 0, 0));
  EXPECT_EQ(origin(body[1]), Vec3(0, 0, 2));
  auto wheel = model->placed(model->findNode("Wheel"));
  // Wheel has no children, and neither its own offset nor its parent's is applied when it is asked
  // for by itself.
  ASSERT_EQ(wheel.size(), 1u);
  EXPECT_EQ(origin(wheel[0]), Vec3(0, 0, 0));
  // The whole model: placed as the file places its top nodes (x mirrored).
  auto all = model->placed(-1);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(origin(all[0]), Vec3(-1, 0, 0));
  // Offsets add up down the tree: Body's mirrored (-1, 0, 0) plus Wheel's (0, 0, 2).
  EXPECT_EQ(origin(all[1]), Vec3(-1, 0, 2));
}

TEST(ModelReader, RefusesBrokenFilesWithTheReason) {
  struct Case {
    const char* what;
    // A function, so that each case builds its own kit when its turn comes and no edit carries
    // over to another case.
    std::function<std::string()> bytes;
    std::string error;  // the start of the message
  };
  // The inner lambda must capture by value: `from` and `to` are parameters of the outer one and
  // are gone by the time the bytes are asked for.
  auto edited = [](std::string from, std::string to) { return [=] { return ModelKit().edit(from, to).glb(); }; };
  const std::string quad = "mesh 'Quad' primitive 0";
  // Most cases change one thing in the JSON and leave the bytes alone. Nine indices need 18 bytes
  // where the view has 12, and a stride of 4 is less than a normal's 12 bytes. In the loop each
  // node has just one parent, so the two-parent rule cannot catch it and the depth limit has to.
  // From models/, "../../palette.png" climbs one level above the content folder.
  const Case cases[] = {
      {"not a model", [] { return std::string("hello, this is not glTF"); }, "not a glTF binary the game can read"},
      {"truncated",
       [] {
         std::string b = ModelKit().glb();
         // The header still states the full length, so the cut shows before any mesh is looked at.
         return b.substr(0, b.size() / 2);
       },
       "not a glTF binary the game can read"},
      {"empty", [] { return std::string(); }, "not a glTF binary the game can read"},
      {"index past the last vertex",
       [] {
         ModelKit kit;
         uint16_t nine = 9;
         // Byte 192 is where the indices start, so this overwrites the first one; the quad's
         // vertices run from 0 to 3.
         std::memcpy(&kit.bin[192], &nine, 2);
         return kit.glb();
       },
       quad + ": index 9 past the last vertex"},
      {"accessor longer than its data", edited(R"("count": 6)", R"("count": 9)"),
       quad + " indices: data outside its buffer"},
      {"stride shorter than an element",
       edited(R"("byteOffset": 48, "byteLength": 48})", R"("byteOffset": 48, "byteLength": 48, "byteStride": 4})"),
       quad + " NORMAL: data outside its buffer"},
      {"no normals", edited(R"("NORMAL": 1, )", ""), quad + ": no NORMAL (export with normals)"},
      {"attribute of another length", edited(R"("count": 4, "type": "VEC2")", R"("count": 3, "type": "VEC2")"),
       quad + " TEXCOORD_0: 3 elements for 4 vertices"},
      {"points, not triangles", edited(R"("mode": 4)", R"("mode": 0)"), quad + ": only triangles are drawn"},
      {"no such material", edited(R"("material": 0)", R"("material": 3)"), quad + ": no material 3"},
      {"no such mesh", edited(R"("name": "Wheel", "mesh": 0)", R"("name": "Wheel", "mesh": 5)"),
       "node 'Wheel': no mesh 5"},
      {"nodes in a loop", edited(R"("name": "Wheel", "mesh": 0)", R"("name": "Wheel", "mesh": 0, "children": [0])"),
       "node 'Body': nested deeper than 64 levels, or in a loop"},
      {"a node with two parents", edited(R"("children": [1])", R"("children": [1, 1])"), "node 1 has two parents"},
      {"a packed image",
       edited(R"({"uri": "../textures/palette.png"})", R"({"bufferView": 0, "mimeType": "image/png"})"),
       "material 'Paint': image 0 is packed in the file"},
      {"a texture outside content/", edited("../textures/palette.png", "../../palette.png"),
       "material 'Paint': image uri \"../../palette.png\" is not a path inside the content folder"},
      {"an absolute texture path", edited("../textures/palette.png", "/etc/palette.png"),
       "material 'Paint': image uri \"/etc/palette.png\" is not a path inside the content folder"},
      {"an alpha mode of another name", edited(R"("alphaMode": "MASK")", R"("alphaMode": "CUTOUT")"),
       "material 'Paint': alphaMode \"CUTOUT\" is not OPAQUE, MASK or BLEND"},
      {"a short translation", edited(R"("translation": [0, 0, 2])", R"("translation": [0, 2])"),
       "node 'Wheel': a translation, rotation or scale of the wrong length"},
  };
  for (const auto& c : cases) {
    // Declared inside the loop so that a message left by one case cannot satisfy the next.
    std::string error;
    EXPECT_EQ(ModelReader::read(c.bytes(), "models/quad.glb", error), nullptr) << c.what;
    // Only the start is compared, since the reader may add detail after it. substr copes with a
    // message shorter than expected, which then simply differs.
    EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.what << ": " << error;
  }
}

// Three renderers of one file: two name a node and the last names none, meaning the whole model.
// The objects' names differ from the nodes' names, so a lookup by object name would fail.
const char* kModelScene = R"({"objects": [
  {"name": "Car", "components": [{"type": "Renderer", "model": "models/quad.glb", "node": "Body"}],
   "children": [{"name": "WheelFL", "components": [{"type": "Renderer", "model": "models/quad.glb", "node": "Wheel"}]}]},
  {"name": "Whole", "components": [{"type": "Renderer", "model": "models/quad.glb"}]}]})";

TEST(ModelLoading, RenderersShowANodeOfAModelReadOnce) {
  ContentTestKit kit({{"models/quad.glb", ModelKit().glb()}, {"scenes/A.json", kModelScene}});
  std::string error;
  ASSERT_TRUE(kit.load("A", &error)) << error;
  auto& body = kit.component<Renderer>("Car");
  auto& wheel = kit.component<Renderer>("Car/WheelFL");
  auto& whole = kit.component<Renderer>("Whole");
  ASSERT_NE(body.loadedModel(), nullptr);
  EXPECT_EQ(body.loadedModel(), wheel.loadedModel());  // one asset per file
  // Addresses are compared, not contents: a second read of the file would give equal data at
  // another address.
  EXPECT_EQ(&body.loadedModel()->data(), &whole.loadedModel()->data());
  EXPECT_EQ(body.modelNode(), 0);
  EXPECT_EQ(wheel.modelNode(), 1);
  // -1 stands for the whole model, the same value that placed() takes for it.
  EXPECT_EQ(whole.modelNode(), -1);
  EXPECT_EQ(wheel.model, "models/quad.glb");
  EXPECT_EQ(wheel.node, "Wheel");

  // A copy shows the same node of the same model.
  Object& copy = kit.scene().instantiate(kit.object("Car"), nullptr, Vec3(0.f), Quat(1.f, 0.f, 0.f, 0.f));
  // The wheel is a child of the copied object, so this also covers renderers below the top of the
  // copy.
  auto* copied = copy.findChild("WheelFL")->getComponent<Renderer>();
  EXPECT_EQ(copied->loadedModel(), wheel.loadedModel());
  EXPECT_EQ(copied->modelNode(), 1);

  // Reloading the scene reads nothing again.
  const ModelData* data = &body.loadedModel()->data();
  // The data's address is noted before the reload and the renderer is looked up again after it,
  // because `body` belongs to the scene being replaced.
  ASSERT_TRUE(kit.load("A", &error)) << error;
  EXPECT_EQ(&kit.component<Renderer>("Car").loadedModel()->data(), data);
}

TEST(ModelLoading, AModelRenderersOwnMaterialStartsAsTheModelsFirst) {
  ContentTestKit kit({{"models/quad.glb", ModelKit().glb()},
                      {"scenes/A.json", R"({"materials": {"Red": {"color": [1, 0, 0, 1]}}, "objects": [
                        {"name": "Lamp", "components": [{"type": "Renderer", "model": "models/quad.glb", "node": "Wheel"}]},
                        {"name": "Red", "components": [{"type": "Renderer", "model": "models/quad.glb", "material": "Red"}]}]})"}});
  std::string error;
  ASSERT_TRUE(kit.load("A", &error)) << error;
  auto& lamp = kit.component<Renderer>("Lamp");
  // This has to come before the call to material(), which gives the renderer a material of its own
  // and so changes what is drawn.
  EXPECT_EQ(lamp.drawnMaterial(), nullptr);  // drawn in the model's own materials
  Material* own = lamp.material();
  // The new material starts with the values of the model's first one, so changing a single
  // property keeps the rest of the look.
  EXPECT_EQ(own->color, lamp.loadedModel()->data().materials[0]->color);
  EXPECT_EQ(own->mainTexture, lamp.loadedModel()->data().materials[0]->mainTexture);
  EXPECT_EQ(lamp.drawnMaterial(), own);
  // A material named in the scene wins over the model's own: plain red, not Paint's colour.
  EXPECT_EQ(kit.component<Renderer>("Red").material()->color, Vec4(1, 0, 0, 1));
}

TEST(ModelLoading, BadModelReferencesNameTheFileAndTheNode) {
  struct Case {
    // JSON fields spliced into the component right after its type, so they carry no braces of
    // their own.
    const char* renderer;
    std::string error;
  };
  const std::string at = "content/scenes/A.json: object 'A' component 'Renderer' field ";
  // Where both the model and the node are given but the file is missing, the model is the field
  // blamed: a node can only be looked up in a model that was read.
  const Case cases[] = {
      {R"("model": "models/quad.glb", "node": "Whel")", at + "'node': content/models/quad.glb: no node \"Whel\""},
      {R"("model": "models/none.glb")", at + "'model': content/models/none.glb: no such file"},
      {R"("model": "models/none.glb", "node": "Body")", at + "'model': content/models/none.glb: no such file"},
      {R"("model": "models/bad.glb")",
       at + "'model': content/models/bad.glb: not a glTF binary the game can read: Invalid magic."},
      {R"("model": "../quad.glb")", at + "'model': content/../quad.glb: \"../quad.glb\" is not a safe relative path"},
      {R"("node": "Body")", at + "'node': a node needs a model"},
      {R"("model": 3)", at + "'model': expected the path of a model under content/, got number"},
  };
  for (const auto& c : cases) {
    // Each case gets the good and the bad model file alike, so only the renderer's fields decide
    // the outcome.
    ContentTestKit kit(
        {{"models/quad.glb", ModelKit().glb()},
         {"models/bad.glb", "this text is not a model of anything"},
         {"scenes/A.json",
          std::string(R"({"objects": [{"name": "A", "components": [{"type": "Renderer", )") + c.renderer + "}]}]}"}});
    std::string error;
    EXPECT_FALSE(kit.load("A", &error)) << c.renderer;
    // The whole message is compared here, including the scene, object and field, so a change of
    // wording in any of them shows up in this table.
    EXPECT_EQ(error, c.error) << c.renderer;
  }
}

TEST(ModelLoading, TheContentCheckFindsMissingModelTextures) {
  ContentFiles files;
  files.put("build.json", R"({"scenes": ["A"]})");
  files.put("links.json", "{}");
  files.put("models/quad.glb", ModelKit().glb());
  files.put("scenes/A.json", kModelScene);
  auto report = ContentChecker::check(files);
  // Three renderers in the scene use the model, yet its missing texture is reported once.
  EXPECT_EQ(report.errors,
            std::vector<std::string>{"content/scenes/A.json: model content/models/quad.glb: no texture file "
                                     "content/textures/palette.png"});
  // Three bytes of text are enough to satisfy the check: it wants the file to be there and does
  // not decode it as an image.
  files.put("textures/palette.png", "png");
  EXPECT_TRUE(ContentChecker::check(files).errors.empty());
}

}  // namespace
}  // namespace bl::test
