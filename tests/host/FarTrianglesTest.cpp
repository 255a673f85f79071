// Models far away draw simpler triangles over the same vertices: a
// detailed mesh gets a far index list that keeps its shape, pieces merged
// into a batch keep each one's far run (or its full one), and on screen a
// model beyond the distant line feeds the GL fewer vertices, batch chunks
// cut by cell included, while a near one draws in full. Moving models cast
// their shadows with their far triangles.
#include <cmath>

#include "HostTestKit.h"
#include "host/MeshData.h"
#include "host/StaticBatcher.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Model.h"
#include "platform/render/Renderer.h"

namespace bl::test {
namespace {

// A flat square of `n` x `n` quads, one metre across, in XZ.
host::MeshData grid(int n) {
  host::MeshData m;
  for (int z = 0; z <= n; ++z)
    for (int x = 0; x <= n; ++x)
      m.vertices.push_back({Vec3(static_cast<float>(x) / n - 0.5f, 0.f, static_cast<float>(z) / n - 0.5f)});
  auto at = [n](int x, int z) { return static_cast<uint32_t>(z * (n + 1) + x); };
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x)
      m.indices.insert(m.indices.end(),
                       {at(x, z), at(x, z + 1), at(x + 1, z + 1), at(x, z), at(x + 1, z + 1), at(x + 1, z)});
  return m;
}

// `n` x `n` tiles on a square metre, each its own quad with corners of its
// own and a gap round it: a front of windows in miniature.
host::MeshData tiles(int n) {
  host::MeshData m;
  const float size = 1.f / n, gap = 0.1f * size;
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x) {
      const auto first = static_cast<uint32_t>(m.vertices.size());
      const float x0 = x * size - 0.5f + gap, z0 = z * size - 0.5f + gap, x1 = x0 + size - 2 * gap,
                  z1 = z0 + size - 2 * gap;
      for (Vec3 p : {Vec3(x0, 0.f, z0), Vec3(x0, 0.f, z1), Vec3(x1, 0.f, z1), Vec3(x1, 0.f, z0)})
        m.vertices.push_back({p});
      m.indices.insert(m.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
  return m;
}

TEST(FarTriangles, ADetailedMeshGetsFewerFarTrianglesThatKeepItsShape) {
  struct Case {
    const char* name;
    host::MeshData mesh;
    bool simpler;     // whether far indices are made at all
    double mostKept;  // share of the triangles the far list keeps at most
  };
  Case cases[] = {
      {"a fine ball", host::makeSphere(24, 48), true, 0.75},
      {"a flat grid", grid(20), true, 0.05},
      {"a box: too few triangles", host::makeBox(), false, 1.0},
      {"a coarse ball: a quarter fewer", host::makeSphere(6, 12), true, 0.8},
      {"a front of windows: nothing to take away", tiles(16), false, 1.0},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    host::simplifyForDistance(c.mesh, 0.03f);
    if (!c.simpler) {
      EXPECT_TRUE(c.mesh.farIndices.empty());
      continue;
    }
    const auto& far = c.mesh.farIndices;
    ASSERT_FALSE(far.empty());
    EXPECT_EQ(far.size() % 3, 0u);
    EXPECT_LE(static_cast<double>(far.size()), c.mostKept * static_cast<double>(c.mesh.indices.size()));
    for (uint32_t i : far) ASSERT_LT(i, c.mesh.vertices.size());
  }
  // The ball's far triangles still lie on it: the error bounds how far its
  // corners move off the surface, so a face's middle sinks in no more than
  // about twice that (a flat face over the curve) inside the 0.5 m radius.
  host::MeshData ball = host::makeSphere(24, 48);
  host::simplifyForDistance(ball, 0.03f);
  for (size_t t = 0; t < ball.farIndices.size(); t += 3) {
    Vec3 middle = (ball.vertices[ball.farIndices[t]].position + ball.vertices[ball.farIndices[t + 1]].position +
                   ball.vertices[ball.farIndices[t + 2]].position) /
                  3.f;
    ASSERT_GT(glm::length(middle), 0.5f - 0.065f) << "triangle " << t / 3;
  }
}

TEST(FarTriangles, MergedPiecesKeepTheirFarRunsOrTheirFullOnes) {
  host::MeshData box = host::makeBox(), ball = host::makeSphere(24, 48);
  host::simplifyForDistance(ball, 0.03f);
  ASSERT_FALSE(ball.farIndices.empty());
  const auto boxVertices = static_cast<uint32_t>(box.vertices.size());
  const auto ballVertices = static_cast<uint32_t>(ball.vertices.size());
  for (bool boxFirst : {true, false}) {
    SCOPED_TRACE(boxFirst ? "box, then ball" : "ball, then box");
    host::MeshData merged;
    merged.append(boxFirst ? box : ball, Mat4(1.f), Vec4(1.f));
    merged.append(boxFirst ? ball : box, Mat4(1.f), Vec4(1.f));
    ASSERT_EQ(merged.farIndices.size(), box.indices.size() + ball.farIndices.size());
    // The box brings its full triangles, the ball its far ones, each moved
    // past the vertices before it.
    const size_t ballAt = boxFirst ? box.indices.size() : 0, boxAt = boxFirst ? 0 : ball.farIndices.size();
    const uint32_t ballBase = boxFirst ? boxVertices : 0, boxBase = boxFirst ? 0 : ballVertices;
    for (size_t i = 0; i < ball.farIndices.size(); ++i)
      ASSERT_EQ(merged.farIndices[ballAt + i], ball.farIndices[i] + ballBase);
    for (size_t i = 0; i < box.indices.size(); ++i) ASSERT_EQ(merged.farIndices[boxAt + i], box.indices[i] + boxBase);
  }
  // Nothing far on either side: no far list.
  host::MeshData plain;
  plain.append(box, Mat4(1.f), Vec4(1.f));
  plain.append(box, Mat4(1.f), Vec4(1.f));
  EXPECT_TRUE(plain.farIndices.empty());
}

// "Ball": one fine sphere, green.
std::shared_ptr<ModelData> ballModel() {
  auto m = std::make_shared<ModelData>();
  m->path = "models/ball.glb";
  auto material = std::make_unique<Material>();
  material->color = Vec4(0.1f, 0.8f, 0.2f, 1.f);
  m->materials.push_back(std::move(material));
  ModelPrimitive p;
  p.material = 0;
  const host::MeshData sphere = host::makeSphere(24, 48);
  for (const host::Vertex& v : sphere.vertices) p.vertices.push_back({v.position, v.normal, v.uv, v.color});
  p.indices = sphere.indices;
  m->meshes.push_back({p});
  m->nodes = {ModelNode{"Ball", Mat4(1.f), -1, {}, 0}};
  m->roots = {0};
  return m;
}

// The one batch of a scene whose renderers all share a look; null when
// there are more or none.
const host::StaticBatcher::Batch* soleBatch(host::DesktopLoop& loop) {
  const auto& batches = loop.renderer().scene().batcher().batches();
  return batches.size() == 1 ? &batches[0] : nullptr;
}

Object& placeCamera(Scene& s, Vec3 at) {
  Object& camera = s.addRoot("Camera");
  camera.addComponent<Camera>()->farPlane = 1000.f;
  camera.setLocalPosition(at);
  Object& sun = s.addRoot("Sun");
  sun.addComponent<Light>();
  sun.setLocalEulerAngles(Vec3(40.f, 20.f, 0.f));
  return camera;
}

const Model* addBallModel(Scene& s) {
  auto model = std::make_unique<Model>(ballModel());
  model->setName("models/ball.glb");
  const Model* ball = model.get();
  s.addAsset(std::move(model));
  return ball;
}

// A ball 3 m across, 20 m ahead of the camera.
void buildBall(Scene& s) {
  const Model* ball = addBallModel(s);
  placeCamera(s, Vec3(0.f, 1.f, -20.f));
  Object& shown = s.addRoot("Ball");
  shown.setLocalScale(Vec3(3.f));
  ASSERT_EQ(shown.addComponent<Renderer>()->setModel(ball, "Ball"), "");
}

TEST_F(HostFixture, AModelDrawsInFullNearAndSimplerBeyondTheDistantLine) {
  load(buildBall);
  if (!loop) return;
  ASSERT_TRUE(frames(2));
  const host::StaticBatcher::Batch* batch = soleBatch(*loop);
  ASSERT_NE(batch, nullptr);
  const host::GpuMesh& mesh = batch->mesh;
  ASSERT_GT(mesh.farFirst(), 0u);
  ASSERT_LT(mesh.farCount(), static_cast<uint32_t>(mesh.indexCount()) * 3 / 4);
  const auto& info = loop->renderer().scene().lastFrame();
  EXPECT_EQ(info.opaqueVertices, mesh.indexCount());
  Object* camera = engine->activeScene()->find("Camera");
  for (float z : {-80.f, -20.f}) {
    SCOPED_TRACE(z);
    camera->setLocalPosition(Vec3(0.f, 1.f, z));
    ASSERT_TRUE(frames(2));
    EXPECT_EQ(info.opaqueVertices, static_cast<int>(z < -40.f ? mesh.farCount() : mesh.indexCount()));
    host::PixelImage image = shot();
    Vec3 ball = pixelOf(*engine, image, Vec3(0.f));
    EXPECT_GT(ball.g, ball.r + 0.2f) << "the ball is drawn";
  }
}

TEST_F(HostFixture, AMovingModelDrawsInFullAndCastsItsShadowWithItsFarTriangles) {
  load(buildBall);
  if (!loop) return;
  // Rolled along each frame: drawn on its own, not batched.
  Object* ball = engine->activeScene()->find("Ball");
  for (int i = 0; i < 3; ++i) {
    ball->setLocalPosition(ball->localPosition() + Vec3(0.01f, 0.f, 0.f));
    ASSERT_TRUE(frames(1));
  }
  const host::GpuMesh* mesh = nullptr;
  for (const host::StaticBatcher::Track& t : loop->renderer().scene().batcher().tracks())
    if (t.live && !t.pieces.empty()) mesh = t.pieces[0].shape.gpu;
  ASSERT_NE(mesh, nullptr);
  ASSERT_GT(mesh->farFirst(), 0u);
  const auto& info = loop->renderer().scene().lastFrame();
  EXPECT_EQ(info.singles, 1);
  EXPECT_EQ(info.opaqueVertices, mesh->indexCount());
  EXPECT_EQ(info.shadows.movingCasters, 1);
  EXPECT_EQ(info.shadows.movingVertices, static_cast<int>(mesh->farCount()));
}

// The ball as a street 300 m long, 8 m high, 250 m ahead (all of it in
// view): cut into 32 m cells as it is merged, far runs and all.
void buildStreet(Scene& s) {
  const Model* ball = addBallModel(s);
  placeCamera(s, Vec3(0.f, 4.f, -250.f));
  Object& street = s.addRoot("Street");
  street.setLocalScale(Vec3(300.f, 8.f, 8.f));
  ASSERT_EQ(street.addComponent<Renderer>()->setModel(ball, "Ball"), "");
}

TEST_F(HostFixture, AWideModelsCellsKeepTheirFarRunsInOrder) {
  load(buildStreet);
  if (!loop) return;
  ASSERT_TRUE(frames(2));
  ASSERT_NE(soleBatch(*loop), nullptr);
  const host::StaticBatcher::Batch& batch = *soleBatch(*loop);
  ASSERT_GT(batch.mesh.farFirst(), 0u);
  EXPECT_EQ(batch.mesh.farFirst(), static_cast<uint32_t>(batch.mesh.indexCount()));
  // The far runs lie after every full one, cell after cell.
  uint32_t next = batch.mesh.farFirst(), farTotal = 0;
  int cells = 0;
  for (const host::StaticBatcher::Chunk& chunk : batch.chunks) {
    if (chunk.empty() && chunk.farIndexCount == 0) continue;
    ++cells;
    EXPECT_EQ(chunk.farFirstIndex, next);
    next = chunk.farFirstIndex + chunk.farIndexCount;
    farTotal += chunk.farIndexCount;
  }
  EXPECT_GE(cells, 5);
  EXPECT_EQ(farTotal, batch.mesh.farCount());
  // All of it far and in view: its far triangles in one call.
  const auto& info = loop->renderer().scene().lastFrame();
  EXPECT_EQ(info.opaqueVertices, static_cast<int>(batch.mesh.farCount()));
  EXPECT_EQ(info.opaqueCalls, 1);
  host::PixelImage image = shot();
  Vec3 street = pixelOf(*engine, image, Vec3(0.f));
  EXPECT_GT(street.g, street.r + 0.2f) << "the far street is drawn";
  // From one end, looking along it: the cells there in full, the rest
  // far, in calls of their own.
  Object* camera = engine->activeScene()->find("Camera");
  camera->setLocalPosition(Vec3(-165.f, 6.f, 0.f));
  camera->setLocalEulerAngles(Vec3(5.f, 90.f, 0.f));
  ASSERT_TRUE(frames(2));
  EXPECT_GE(info.opaqueCalls, 2);
  EXPECT_GT(info.opaqueVertices, static_cast<int>(batch.mesh.farCount()));
  EXPECT_LT(info.opaqueVertices, batch.mesh.indexCount());
}

}  // namespace
}  // namespace bl::test
