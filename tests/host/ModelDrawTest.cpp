// Model renderers on screen: each material of the node shown is one part,
// still copies batch per material like primitives, a moving one draws its
// parts on its own, and a node brings its children along.
#include "HostTestKit.h"
#include "host/MeshData.h"
#include "host/ModelMeshes.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Model.h"
#include "platform/render/Renderer.h"

namespace bl::test {
namespace {

// A unit box of the host's primitives as a model primitive, moved by `offset`.
ModelPrimitive boxAt(Vec3 offset, int material) {
  ModelPrimitive p;
  p.material = material;
  for (const host::Vertex& v : host::makeBox().vertices)
    p.vertices.push_back({v.position + offset, v.normal, v.uv, v.color});
  p.indices = host::makeBox().indices;
  return p;
}

// "Pair": a red box on the left and a blue one on the right; its child
// "Top" is a third, red box above them, placed 1.5 m up by the file.
std::shared_ptr<ModelData> pairModel() {
  auto m = std::make_shared<ModelData>();
  m->path = "models/pair.glb";
  for (Vec4 colour : {Vec4(0.9f, 0.1f, 0.1f, 1.f), Vec4(0.1f, 0.2f, 0.9f, 1.f)}) {
    auto material = std::make_unique<Material>();
    material->color = colour;
    m->materials.push_back(std::move(material));
  }
  m->meshes.push_back({boxAt(Vec3(-0.6f, 0.f, 0.f), 0), boxAt(Vec3(0.6f, 0.f, 0.f), 1)});
  m->meshes.push_back({boxAt(Vec3(0.f), 0)});
  ModelNode pair{"Pair", glm::translate(Mat4(1.f), Vec3(5.f, 0.f, 0.f)), -1, {1}, 0};
  ModelNode top{"Top", glm::translate(Mat4(1.f), Vec3(0.f, 1.5f, 0.f)), 0, {}, 1};
  m->nodes = {pair, top};
  m->roots = {0};
  return m;
}

TEST(ModelMeshes, ANodeMergesPerMaterialInItsOwnFrame) {
  auto model = pairModel();
  auto parts = host::mergeModelNode(*model, 0);
  ASSERT_EQ(parts.size(), 2u);  // red (two boxes: its own and the child's), blue
  EXPECT_EQ(parts[0].first, 0);
  EXPECT_EQ(parts[0].second.vertices.size(), 48u);
  EXPECT_EQ(parts[1].first, 1);
  EXPECT_EQ(parts[1].second.indices.size(), 36u);
  // The node's own offset (5 m) is left out; the child keeps its 1.5 m.
  float highest = -1.f, leftmost = 1.f;
  for (const host::Vertex& v : parts[0].second.vertices) {
    highest = std::max(highest, v.position.y);
    leftmost = std::min(leftmost, v.position.x);
  }
  EXPECT_FLOAT_EQ(highest, 2.f);
  EXPECT_FLOAT_EQ(leftmost, -1.1f);
}

constexpr int kCopies = 30;

void buildYard(Scene& s) {
  auto model = std::make_unique<Model>(pairModel());
  model->setName("models/pair.glb");
  const Model* pair = model.get();
  s.addAsset(std::move(model));
  Object& camera = s.addRoot("Camera");
  camera.addComponent<Camera>();
  camera.setLocalPosition(Vec3(0.f, 1.f, -4.f));
  Object& sun = s.addRoot("Sun");
  sun.addComponent<Light>();
  sun.setLocalEulerAngles(Vec3(40.f, 20.f, 0.f));
  Object& shown = s.addRoot("Shown");
  ASSERT_EQ(shown.addComponent<Renderer>()->setModel(pair, "Pair"), "");
  for (int i = 0; i < kCopies; ++i) {
    Object& copy = s.addRoot("Copy" + std::to_string(i));
    copy.setLocalPosition(Vec3(static_cast<float>(i % 6) * 3.f - 8.f, 0.f, 10.f + static_cast<float>(i / 6) * 3.f));
    copy.addComponent<Renderer>()->setModel(pair, "Pair");
  }
}

TEST_F(HostFixture, ModelPartsDrawInTheirMaterialsAndBatchPerMaterial) {
  load(buildYard);
  if (!loop) return;
  ASSERT_TRUE(frames(3));
  host::PixelImage image = shot();
  // The red box left of the middle, the blue one right of it (the engine's
  // +X is screen right), the red top above.
  Vec3 left = pixelAt(image, kWidth / 2 - 40, kHeight / 2 + 50),
       right = pixelAt(image, kWidth / 2 + 40, kHeight / 2 + 50);
  EXPECT_GT(left.r, left.b + 0.2f);
  EXPECT_GT(right.b, right.r + 0.2f);
  Vec3 top = pixelAt(image, kWidth / 2, kHeight / 2 - 40);
  EXPECT_GT(top.r, top.b + 0.2f);
  // 31 renderers of two materials: batched by material (and ground cell).
  const auto& info = loop->renderer().scene().lastFrame();
  EXPECT_EQ(info.singles, 0);
  EXPECT_LE(info.batches, 4);

  // A renderer that moves draws both its parts on their own.
  Object* shown = engine->activeScene()->find("Shown");
  for (int i = 0; i < 3; ++i) {
    shown->setLocalPosition(shown->localPosition() + Vec3(0.f, 0.f, 0.01f));
    ASSERT_TRUE(frames(1));
    EXPECT_EQ(info.singles, 2) << "frame " << i;
  }
}

}  // namespace
}  // namespace bl::test
