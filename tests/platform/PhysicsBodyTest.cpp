// Bodies: dynamic bodies fall and write their pose back, kinematic ones hold
// still until code moves them (the flag switches at run time), drag slows
// a body from the next step on, moved objects teleport their bodies, and
// two runs of the same world give bit-identical poses.
#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace bl {
namespace {

class PhysicsBodyTest : public ::testing::Test {
 protected:
  void SetUp() override { engine.setSceneSource(&scenes); }
  void load(std::function<void(Scene&)> build) {
    scenes.add("B", std::move(build));
    ASSERT_TRUE(engine.loadSceneNow("B"));
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) engine.runFrame(0.02f);
  }
  Object& find(const char* path) { return *engine.activeScene()->find(path); }
  PhysicsWorld& physics() { return engine.system<PhysicsWorld>(); }

  CodeSceneSource scenes;
  Engine engine;
};

Object& box(Scene& s, const char* name, Vec3 at, float mass) {
  Object& o = s.addRoot(name);
  o.setLocalPosition(at);
  o.addComponent<Rigidbody>()->mass = mass;
  o.addComponent<BoxCollider>()->size = {1, 1, 1};
  return o;
}

void floorOf(Scene& s) {
  Object& g = s.addRoot("Ground");
  g.setLocalPosition({0, -0.5f, 0});
  g.addComponent<BoxCollider>()->size = {100, 1, 100};
}

TEST_F(PhysicsBodyTest, DynamicBodyFallsAndWritesItsPoseBack) {
  load([](Scene& s) { box(s, "Crate", {0, 10, 0}, 5.f); });
  steps(50);  // one second of free fall: about 4.9 m
  EXPECT_NEAR(find("Crate").position().y, 10.f - 4.9f, 0.15f);
  EXPECT_NEAR(find("Crate").getComponent<Rigidbody>()->velocity().y, -9.81f, 0.2f);
}

TEST_F(PhysicsBodyTest, KinematicFlagHoldsTheBodyAndCanBeSwitched) {
  load([](Scene& s) { box(s, "Crate", {0, 10, 0}, 5.f); });
  auto* rb = find("Crate").getComponent<Rigidbody>();
  steps(10);
  rb->setKinematic(true);
  const float heldAt = find("Crate").position().y;
  steps(25);
  EXPECT_FLOAT_EQ(find("Crate").position().y, heldAt);
  EXPECT_EQ(rb->velocity(), Vec3(0.f));
  // Moving a kinematic object moves its body: a ray finds it there.
  find("Crate").setPosition({5, 2, 0});
  steps(1);
  PhysicsWorld::RayHit hit;
  ASSERT_TRUE(physics().raycast({5, 20, 0}, {5, -20, 0}, &hit));
  EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);
  EXPECT_EQ(hit.object, &find("Crate"));
  EXPECT_FLOAT_EQ(find("Crate").position().y, 2.f);
  // Dynamic again: it falls from where it was put.
  rb->setKinematic(false);
  steps(10);
  EXPECT_LT(find("Crate").position().y, 1.9f);
  EXPECT_NEAR(find("Crate").position().x, 5.f, 1e-4f);
}

TEST_F(PhysicsBodyTest, KinematicFromTheSceneFileField) {
  load([](Scene& s) {
    Object& o = box(s, "Lift", {0, 3, 0}, 5.f);
    const FieldInfo* f = Registry::global().find("Rigidbody")->findField("isKinematic");
    ASSERT_NE(f, nullptr);
    struct NoRefs : LoadContext {
      Object* findObject(std::string_view, std::string&) override { return nullptr; }
      Asset* findAsset(std::string_view, std::string_view, std::string&) override { return nullptr; }
      Object& currentObject() override { return *o; }
      Object* o = nullptr;
    } ctx;
    ctx.o = &o;
    EXPECT_EQ(f->set(*o.getComponent<Rigidbody>(), Value(true), ctx), "");
    EXPECT_NE(f->set(*o.getComponent<Rigidbody>(), Value(3), ctx), "");
  });
  steps(20);
  EXPECT_FLOAT_EQ(find("Lift").position().y, 3.f);
}

TEST_F(PhysicsBodyTest, DragSlowsTheBodyFromTheNextStep) {
  load([](Scene& s) {
    for (const char* name : {"Free", "Dragged"}) {
      Object& o = box(s, name, {name[0] == 'F' ? -5.f : 5.f, 0, 0}, 1.f);
      o.getComponent<Rigidbody>()->useGravity = false;
    }
  });
  auto* free = find("Free").getComponent<Rigidbody>();
  auto* dragged = find("Dragged").getComponent<Rigidbody>();
  free->setVelocity({0, 0, 10});
  dragged->setVelocity({0, 0, 10});
  steps(5);
  EXPECT_FLOAT_EQ(dragged->velocity().z, free->velocity().z);
  dragged->drag = 2.f;  // per second: speed falls by e^-2 over a second
  steps(50);
  EXPECT_NEAR(free->velocity().z, 10.f, 1e-3f);
  EXPECT_NEAR(dragged->velocity().z, 10.f * std::exp(-2.f), 0.05f);
  dragged->drag = 0.f;
  const float before = dragged->velocity().z;
  steps(10);
  EXPECT_FLOAT_EQ(dragged->velocity().z, before);
}

TEST_F(PhysicsBodyTest, GravityCanBeSwitchedOffAndOn) {
  load([](Scene& s) { box(s, "Balloon", {0, 10, 0}, 1.f).getComponent<Rigidbody>()->useGravity = false; });
  auto* rb = find("Balloon").getComponent<Rigidbody>();
  steps(20);
  rb->setKinematic(true);  // the body leaves and re-enters Bullet's world
  rb->setKinematic(false);
  steps(20);
  EXPECT_FLOAT_EQ(find("Balloon").position().y, 10.f);
  rb->useGravity = true;
  steps(50);  // a second of free fall: about 4.9 m
  EXPECT_NEAR(find("Balloon").position().y, 10.f - 4.9f, 0.15f);
}

TEST_F(PhysicsBodyTest, MovedStaticColliderMovesItsShape) {
  load([](Scene& s) {
    Object& wall = s.addRoot("Wall");
    wall.addComponent<BoxCollider>()->size = {1, 4, 1};
  });
  EXPECT_TRUE(physics().raycast({0, 1, -5}, {0, 1, 5}));
  find("Wall").setPosition({10, 0, 0});
  steps(1);
  EXPECT_FALSE(physics().raycast({0, 1, -5}, {0, 1, 5}));
  EXPECT_TRUE(physics().raycast({10, 1, -5}, {10, 1, 5}));
}

// Only shapes whose objects moved are placed again before a step; every
// kind of move above a shape must still reach it.
struct ShapeMove {
  const char* name;
  std::function<void(Object& arm, Object& base, Object& wall)> apply;
  float wallX;  // where the wall stands after the move
};

TEST_F(PhysicsBodyTest, StaticShapeFollowsEveryMoveAboveIt) {
  const ShapeMove moves[] = {
      {"its parent moves",
       [](Object& arm, Object&, Object&) {
         arm.setLocalPosition({10, 0, 0});
       },
       10.f},
      {"its grandparent moves",
       [](Object&, Object& base, Object&) {
         base.setLocalPosition({-6, 0, 0});
       },
       -6.f},
      {"its parent moves twice before the step",
       [](Object& arm, Object&, Object&) {
         arm.setLocalPosition({20, 0, 0});
         arm.setLocalPosition({4, 0, 0});
       },
       4.f},
      {"it moves under a moved parent",
       [](Object& arm, Object&, Object& wall) {
         arm.setLocalPosition({3, 0, 0});
         wall.setLocalPosition({2, 0, 0});
       },
       5.f},
      {"it changes parent",
       [](Object&, Object&, Object& wall) {
         Object& far = *wall.scene()->find("Far");
         wall.setParent(&far);  // keeps its world pose: 30 m left of Far
         far.setLocalPosition({18, 0, 0});
       },
       -12.f},
  };
  for (const ShapeMove& m : moves) {
    load([](Scene& s) {
      Object& base = s.addRoot("Base");
      Object& arm = base.addChild("Arm");
      arm.addChild("Wall").addComponent<BoxCollider>()->size = {1, 4, 1};
      s.addRoot("Far").setLocalPosition({30, 0, 0});
    });
    Object& wall = find("Base/Arm/Wall");
    steps(2);
    m.apply(find("Base/Arm"), find("Base"), wall);
    steps(1);
    PhysicsWorld::RayHit hit;
    ASSERT_TRUE(physics().raycast({-40, 1, 0}, {40, 1, 0}, &hit)) << m.name;
    EXPECT_NEAR(hit.point.x, m.wallX - 0.5f, 1e-3f) << m.name;
    // And again once the world has placed it: the next move is heard too.
    Object& above = *wall.parent();
    above.setLocalPosition(above.localPosition() + Vec3(0, 0, 50));
    steps(1);
    EXPECT_FALSE(physics().raycast({-40, 1, 0}, {40, 1, 0})) << m.name << ": the shape stayed behind";
  }
}

TEST_F(PhysicsBodyTest, CodeMovingABodyAfterItsWriteBackTeleportsIt) {
  load([](Scene& s) {
    Object& holder = s.addRoot("Holder");
    Object& crate = holder.addChild("Crate");
    crate.setLocalPosition({0, 10, 0});
    crate.addComponent<Rigidbody>()->mass = 1.f;
    crate.addComponent<BoxCollider>()->size = {1, 1, 1};
  });
  Object& crate = find("Holder/Crate");
  steps(9);
  ASSERT_LT(crate.position().y, 9.9f);  // falling: the world writes the pose back every step
  // Straight after a write-back that nobody read: a teleport all the same.
  steps(1);
  crate.setPosition({0, 40, 0});
  steps(1);
  EXPECT_GT(crate.position().y, 39.f);
  // Through its parent: the body goes with the holder.
  find("Holder").setLocalPosition({25, 0, 0});
  steps(1);
  EXPECT_NEAR(crate.position().x, 25.f, 1e-3f);
  PhysicsWorld::RayHit hit;
  ASSERT_TRUE(physics().raycast({25, 80, 0}, {25, -80, 0}, &hit));
  EXPECT_EQ(hit.object, &crate);
}

TEST_F(PhysicsBodyTest, TriggersAreInvisibleToRays) {
  load([](Scene& s) {
    Object& t = s.addRoot("Volume");
    auto* c = t.addComponent<BoxCollider>();
    c->size = {4, 4, 4};
    c->isTrigger = true;
  });
  EXPECT_FALSE(physics().raycast({0, 0, -5}, {0, 0, 5}));
}

TEST_F(PhysicsBodyTest, ShapesFollowSizeCenterAndScale) {
  load([](Scene& s) {
    Object& a = s.addRoot("Box");
    a.setLocalScale({2, 2, 2});
    auto* b = a.addComponent<BoxCollider>();
    b->size = {1, 1, 1};
    b->center = {0, 1, 0};  // local units: 2 m up after scaling
    Object& c = s.addRoot("Capsule");
    c.setLocalPosition({10, 0, 0});
    auto* cap = c.addComponent<CapsuleCollider>();
    cap->radius = 0.5f;
    cap->height = 3.f;
    Object& m = s.addRoot("Ramp");
    m.setLocalPosition({20, 0, 0});
    auto* mesh = m.addComponent<MeshCollider>();
    mesh->vertices = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
    mesh->indices = {0, 1, 2, 0, 2, 3, 0, 9, 1};  // the last triangle names no vertex: skipped
  });
  PhysicsWorld::RayHit hit;
  ASSERT_TRUE(physics().raycast({0, 10, 0}, {0, -10, 0}, &hit));
  EXPECT_NEAR(hit.point.y, 3.f, 1e-3f);  // centre 2 m up, half size 1 m
  ASSERT_TRUE(physics().raycast({10, 10, 0}, {10, -10, 0}, &hit));
  EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f);
  ASSERT_TRUE(physics().raycast({20, 10, 0}, {20, -10, 0}, &hit));
  EXPECT_NEAR(hit.point.y, 0.f, 1e-3f);
}

TEST_F(PhysicsBodyTest, SceneFileChecksShapeSizes) {
  BoxCollider box;
  box.size = {1, 0, 1};
  EXPECT_NE(box.validate(), "");
  SphereCollider sphere;
  sphere.radius = -1.f;
  EXPECT_NE(sphere.validate(), "");
  MeshCollider mesh;
  mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  mesh.indices = {0, 1, 2};
  EXPECT_EQ(mesh.validate(), "");
  mesh.indices = {0, 1, 3};
  EXPECT_NE(mesh.validate(), "");
  mesh.indices = {0, 1};
  EXPECT_NE(mesh.validate(), "");
  mesh.vertices.assign(MeshCollider::kMaxVertices + 1, Vec3(0.f));
  mesh.indices = {0, 1, 2};
  EXPECT_NE(mesh.validate().find("more than a mesh collider may have (65536)"), std::string::npos);
}

// A mesh's shape holds each vertex once, shared by the triangles that name
// it, as the indices say: nothing is searched for or copied per triangle.
TEST_F(PhysicsBodyTest, MeshShapeKeepsTheVerticesAsIndexed) {
  MeshCollider mesh;
  const int side = 200;  // a 200 x 200 grid: 40,000 vertices, 79,202 triangles
  for (int z = 0; z < side; ++z)
    for (int x = 0; x < side; ++x) mesh.vertices.push_back(Vec3(x, 0.f, z));
  for (int z = 0; z + 1 < side; ++z)
    for (int x = 0; x + 1 < side; ++x) {
      const int a = z * side + x;
      mesh.indices.insert(mesh.indices.end(), {a, a + 1, a + side, a + 1, a + side + 1, a + side});
    }
  EXPECT_EQ(mesh.validate(), "");
  ColliderShape shape = mesh.buildShape(Vec3(2.f));
  ASSERT_TRUE(shape.mesh);
  EXPECT_EQ(shape.mesh->getNumTriangles(), 2 * (side - 1) * (side - 1));
  EXPECT_EQ(shape.mesh->getIndexedMeshArray()[0].m_numVertices, side * side);
  const unsigned char* base = nullptr;
  int count = 0, stride = 0, indexStride = 0, faces = 0;
  PHY_ScalarType type, indexType;
  const unsigned char* index = nullptr;
  shape.mesh->getLockedReadOnlyVertexIndexBase(&base, count, type, stride, &index, indexStride, faces, indexType);
  const float* last = reinterpret_cast<const float*>(base + static_cast<size_t>(stride) * (count - 1));
  EXPECT_FLOAT_EQ(last[0], 2.f * (side - 1));  // scaled
  EXPECT_FLOAT_EQ(last[2], 2.f * (side - 1));
  shape.mesh->unLockReadOnlyVertexBase(0);
}

// Two fresh engines stepping the same world give the same poses, bit for bit.
std::vector<float> runPile() {
  CodeSceneSource scenes;
  Engine engine;
  engine.setSceneSource(&scenes);
  scenes.add("Pile", [](Scene& s) {
    floorOf(s);
    for (int i = 0; i < 12; ++i) {
      Object& o =
          box(s, ("Crate" + std::to_string(i)).c_str(), {0.3f * (i % 3), 1.f + 1.1f * i, 0.2f * (i % 2)}, 1.f + i);
      o.setLocalEulerAngles({0, 17.f * i, 5.f * i});
    }
  });
  EXPECT_TRUE(engine.loadSceneNow("Pile"));
  std::vector<float> poses;
  for (int frame = 0; frame < 300; ++frame) {
    engine.runFrame(frame % 3 == 0 ? 0.035f : 0.013f);  // uneven frames, same steps
    if (frame % 50 == 49)
      for (int i = 0; i < 12; ++i) {
        Object& o = *engine.activeScene()->find("Crate" + std::to_string(i));
        Vec3 p = o.position();
        Quat q = o.rotation();
        poses.insert(poses.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
      }
  }
  return poses;
}

TEST(PhysicsDeterminism, TwoRunsGiveBitIdenticalPoses) {
  std::vector<float> a = runPile();
  std::vector<float> b = runPile();
  ASSERT_EQ(a.size(), b.size());
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
  // The pile did move (so the comparison means something).
  EXPECT_LT(a[1], 1.f + 0.01f);
}

}  // namespace
}  // namespace bl
