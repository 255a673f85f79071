// Rays meet every collider shape at its true surface. Each shape, turned
// and moved, is shot with many rays, and the answers are checked against a
// walk along the ray that asks only "is this point inside the shape?": the
// first point inside, the hit points on the surface, normals facing the
// ray, the hit collider of a body's compound, and rays that start inside.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace bl {
namespace {

// A point in an object's turned frame, metres from the collider's centre
// (scaled as the object is: the scaled case is a root object).
Vec3 inFrame(const Object& o, const Vec3& center, const Vec3& p) {
  return glm::inverse(o.rotation()) * (p - o.position()) - center * o.localScale();
}

float segmentDistance(Vec3 p, float half) {  // to the core segment along Y
  p.y -= std::fmax(-half, std::fmin(half, p.y));
  return glm::length(p);
}

// Whether `p` lies inside the collider grown by `grow` metres (shrunk when
// negative).
bool inside(const Collider& c, const Vec3& p, float grow) {
  const Vec3 l = inFrame(c.object(), c.center, p);
  if (auto* b = dynamic_cast<const BoxCollider*>(&c)) {
    const Vec3 h = b->size * glm::abs(c.object().localScale()) * 0.5f + Vec3(grow);
    return std::fabs(l.x) <= h.x && std::fabs(l.y) <= h.y && std::fabs(l.z) <= h.z;
  }
  if (auto* s = dynamic_cast<const SphereCollider*>(&c)) return glm::length(l) <= s->radius + grow;
  if (auto* k = dynamic_cast<const CapsuleCollider*>(&c))
    return segmentDistance(l, k->height * 0.5f - k->radius) <= k->radius + grow;
  if (auto* y = dynamic_cast<const CylinderCollider*>(&c))
    return std::fabs(l.y) <= y->height * 0.5f + grow && std::hypot(l.x, l.z) <= y->radius + grow;
  ADD_FAILURE() << "no inside test for " << c.typeName();
  return false;
}

struct ShapeCase {
  const char* what;
  std::function<void(Scene&)> build;  // objects named "Shape" (and its children)
};

class PhysicsRayTest : public ::testing::Test {
 protected:
  void SetUp() override { engine.setSceneSource(&scenes); }
  void load(const std::function<void(Scene&)>& build) {
    scenes.add("R", build);
    ASSERT_TRUE(engine.loadSceneNow("R"));
    engine.runFrame(0.02f);
    colliders.clear();
    collect(*engine.activeScene()->find("Shape"));
  }
  void collect(Object& o) {
    for (auto& c : o.components())
      if (auto* col = dynamic_cast<Collider*>(c.get())) colliders.push_back(col);
    for (auto& child : o.children()) collect(*child);
  }
  const Collider* insideAny(const Vec3& p, float grow) const {
    for (const Collider* c : colliders)
      if (inside(*c, p, grow)) return c;
    return nullptr;
  }
  PhysicsWorld& physics() { return engine.system<PhysicsWorld>(); }

  CodeSceneSource scenes;
  Engine engine;
  std::vector<Collider*> colliders;
};

const ShapeCase kShapes[] = {
    {"box",
     [](Scene& s) {
       Object& o = s.addRoot("Shape");
       o.setLocalPosition({1, 2, -1});
       o.setLocalEulerAngles({20, 35, 10});
       auto* b = o.addComponent<BoxCollider>();
       b->size = {2, 1, 3};
       b->center = {0.3f, 0, 0};
     }},
    {"scaled box",
     [](Scene& s) {
       Object& o = s.addRoot("Shape");
       o.setLocalScale({2, 0.5f, 1});
       o.setLocalEulerAngles({0, -60, 0});
       o.addComponent<BoxCollider>()->size = {1, 2, 2};
     }},
    {"sphere",
     [](Scene& s) {
       Object& o = s.addRoot("Shape");
       o.setLocalPosition({-2, 0.5f, 3});
       o.addComponent<SphereCollider>()->radius = 1.2f;
     }},
    {"capsule",
     [](Scene& s) {
       Object& o = s.addRoot("Shape");
       o.setLocalEulerAngles({70, 0, 20});
       auto* c = o.addComponent<CapsuleCollider>();
       c->radius = 0.5f;
       c->height = 3.f;
     }},
    {"cylinder",
     [](Scene& s) {
       Object& o = s.addRoot("Shape");
       o.setLocalPosition({0, 1, 0});
       o.setLocalEulerAngles({0, 10, 50});
       auto* c = o.addComponent<CylinderCollider>();
       c->radius = 0.8f;
       c->height = 2.5f;
     }},
    {"body of two boxes and a cylinder",
     [](Scene& s) {
       Object& o = s.addRoot("Shape");
       o.setLocalEulerAngles({0, 25, 0});
       auto* rb = o.addComponent<Rigidbody>();
       rb->setKinematic(true);
       o.addComponent<BoxCollider>()->size = {1.8f, 0.6f, 4.f};
       Object& top = o.addChild("Cabin");
       top.setLocalPosition({0, 0.6f, -0.5f});
       top.addComponent<BoxCollider>()->size = {1.6f, 0.6f, 2.f};
       Object& wheel = o.addChild("Drum");
       wheel.setLocalPosition({0, -0.3f, 2.2f});
       wheel.setLocalEulerAngles({0, 0, 90});
       auto* c = wheel.addComponent<CylinderCollider>();
       c->radius = 0.4f;
       c->height = 1.f;
     }},
};

TEST_F(PhysicsRayTest, RaysMeetEveryShapeAtItsSurface) {
  std::mt19937 random(1234);
  std::uniform_real_distribution<float> unit(-1.f, 1.f);
  constexpr int kRays = 150;
  constexpr int kSamples = 4000;
  for (const ShapeCase& shape : kShapes) {
    load(shape.build);
    const Vec3 middle = engine.activeScene()->find("Shape")->position();
    int hits = 0;
    for (int n = 0; n < kRays; ++n) {
      Vec3 from;
      do from = Vec3(unit(random), unit(random), unit(random));
      while (glm::length(from) < 0.2f);
      from = middle + glm::normalize(from) * 8.f;
      const Vec3 to = middle - (from - middle) + Vec3(unit(random), unit(random), unit(random)) * 1.5f;
      // The walk: the first sample inside, refined by halving.
      float t = -1.f;
      for (int i = 1; i <= kSamples && t < 0.f; ++i) {
        float b = static_cast<float>(i) / kSamples;
        if (!insideAny(from + (to - from) * b, 0.f)) continue;
        float a = static_cast<float>(i - 1) / kSamples;
        for (int k = 0; k < 30; ++k) {
          const float m = 0.5f * (a + b);
          (insideAny(from + (to - from) * m, 0.f) ? b : a) = m;
        }
        t = b;
      }
      PhysicsWorld::RayHit hit;
      const bool found = physics().raycast(from, to, &hit);
      const std::string ray = std::string(shape.what) + ", ray " + std::to_string(n);
      if (t >= 0.f) {
        ASSERT_TRUE(found) << ray << " missed; the walk went in at " << t;
        EXPECT_NEAR(hit.fraction, t, 1e-4f) << ray;
        ++hits;
      } else if (!found) {
        continue;
      }
      // On the surface, facing the ray, from the collider there.
      const Collider* at = insideAny(hit.point, 1e-3f);
      ASSERT_NE(at, nullptr) << ray << ": the hit point is off every shape";
      EXPECT_EQ(insideAny(hit.point, -1e-3f), nullptr) << ray << ": the hit point is deep inside";
      EXPECT_EQ(hit.collider, at) << ray;
      EXPECT_NEAR(glm::length(hit.normal), 1.f, 1e-4f) << ray;
      EXPECT_LT(glm::dot(hit.normal, to - from), 0.f) << ray;
      EXPECT_EQ(insideAny(hit.point + hit.normal * 2e-3f, 0.f), nullptr) << ray << ": the normal points inwards";
      EXPECT_EQ(hit.object, &at->bodyObject()) << ray;
    }
    EXPECT_GT(hits, kRays / 3) << shape.what << ": too few rays hit to mean anything";
  }
}

// A ray that starts inside a shape stops at once only when it heads into
// the nearest face's side: a wheel sunk into a kerb pushes up out of it,
// a ray leaving through the bottom goes on to what lies below.
TEST_F(PhysicsRayTest, RaysStartingInsideStopOnlyAgainstTheNearestFace) {
  load([](Scene& s) {
    Object& o = s.addRoot("Shape");
    o.addComponent<BoxCollider>()->size = {4, 1, 4};  // y from -0.5 to 0.5
    Object& floor = s.addRoot("Floor");
    floor.setLocalPosition({0, -5, 0});
    floor.addComponent<BoxCollider>()->size = {10, 1, 10};
    Object& ball = s.addRoot("Ball");
    ball.setLocalPosition({8, 0, 0});
    ball.addComponent<SphereCollider>()->radius = 1.f;
  });
  struct StartCase {
    const char* what;
    Vec3 from, to;
    float fraction;  // -1: passes through to the floor below
  } cases[] = {
      {"near the top, heading down", {0, 0.4f, 0}, {0, -0.6f, 0}, 0.f},
      {"near the bottom, heading down", {0, -0.4f, 0}, {0, -10, 0}, -1.f},
      {"near a side, heading out of it", {1.9f, 0, 0}, {3, 0, 0}, -1.f},
      {"near a side, heading in", {1.9f, 0, 0}, {0, 0, 0}, 0.f},
      {"in the ball, heading to its middle", {8.9f, 0, 0}, {7, 0, 0}, 0.f},
  };
  for (const StartCase& c : cases) {
    PhysicsWorld::RayHit hit;
    const bool found = physics().raycast(c.from, c.to, &hit);
    if (c.fraction >= 0.f) {
      ASSERT_TRUE(found) << c.what;
      EXPECT_EQ(hit.fraction, c.fraction) << c.what;
    } else if (found) {
      EXPECT_EQ(hit.object, engine.activeScene()->find("Floor")) << c.what;
    }
  }
}

TEST_F(PhysicsRayTest, AnIgnoredBodyIsSeenThrough) {
  load([](Scene& s) {
    Object& o = s.addRoot("Shape");
    o.addComponent<Rigidbody>()->setKinematic(true);
    o.addComponent<BoxCollider>()->size = {2, 2, 2};
    Object& wall = s.addRoot("Wall");
    wall.setLocalPosition({0, 0, 5});
    wall.addComponent<BoxCollider>()->size = {4, 4, 1};
  });
  auto* body = engine.activeScene()->find("Shape")->getComponent<Rigidbody>();
  PhysicsWorld::RayHit hit;
  ASSERT_TRUE(physics().raycast({0, 0, -5}, {0, 0, 10}, &hit));
  EXPECT_EQ(hit.object, engine.activeScene()->find("Shape"));
  ASSERT_TRUE(physics().raycast({0, 0, -5}, {0, 0, 10}, &hit, body));
  EXPECT_EQ(hit.object, engine.activeScene()->find("Wall"));
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-5f);
}

}  // namespace
}  // namespace bl
