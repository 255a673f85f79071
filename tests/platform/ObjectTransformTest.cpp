// World poses are kept between reads and go stale with any move above them:
// after every kind of change an object's world matrix, position and
// rotation equal the chain composed afresh, bit for bit, and its version
// moves. Watchers hear a pose go stale.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/Engine.h"
#include "platform/Scene.h"

namespace bl {
namespace {

// The world matrix composed from the local values, walking the chain.
Mat4 composed(const Object& o) {
  Mat4 local = glm::translate(Mat4(1.f), o.localPosition()) * glm::mat4_cast(o.localRotation()) *
               glm::scale(Mat4(1.f), o.localScale());
  return o.parent() ? composed(*o.parent()) * local : local;
}
Quat composedRotation(const Object& o) {
  return o.parent() ? composedRotation(*o.parent()) * o.localRotation() : o.localRotation();
}
Vec3 composedPosition(const Object& o) {
  return o.parent() ? Vec3(composed(*o.parent()) * Vec4(o.localPosition(), 1.f)) : o.localPosition();
}

template <class T>
bool sameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

class TransformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.setSceneSource(&scenes);
    scenes.add("Empty", [](Scene&) {});
    build();
  }
  // A fresh scene with the test's objects.
  void build() {
    ASSERT_TRUE(engine.loadSceneNow("Empty"));
    // Root (turned, moved) > Mid (scaled unevenly, turned) > Leaf; Other
    // is a second root to move things under.
    root = &scene().addRoot("Root");
    root->setLocalPosition({3.f, 1.f, -2.f});
    root->setLocalEulerAngles({0.f, 40.f, 0.f});
    mid = &root->addChild("Mid");
    mid->setLocalPosition({0.f, 2.f, 1.f});
    mid->setLocalScale({2.f, 1.f, 0.5f});
    mid->setLocalEulerAngles({10.f, 0.f, 25.f});
    leaf = &mid->addChild("Leaf");
    leaf->setLocalPosition({1.f, 0.5f, 4.f});
    other = &scene().addRoot("Other");
    other->setLocalPosition({-7.f, 0.f, 5.f});
    other->setLocalEulerAngles({0.f, -70.f, 0.f});
  }
  Scene& scene() { return *engine.activeScene(); }
  void expectFresh(const Object& o, const std::string& what) {
    EXPECT_TRUE(sameBits(o.localToWorld(), composed(o))) << what;
    EXPECT_TRUE(sameBits(o.position(), composedPosition(o))) << what;
    EXPECT_TRUE(sameBits(o.rotation(), composedRotation(o))) << what;
  }

  CodeSceneSource scenes;
  Engine engine;
  Object* root = nullptr;
  Object* mid = nullptr;
  Object* leaf = nullptr;
  Object* other = nullptr;
};

struct Change {
  const char* name;
  std::function<void(Object& root, Object& mid, Object& leaf, Object& other)> apply;
};

TEST_F(TransformTest, ReadPoseFollowsEveryChangeAboveIt) {
  const Change changes[] = {
      {"root moves",
       [](Object& r, Object&, Object&, Object&) {
         r.setLocalPosition({-4.f, 0.f, 9.f});
       }},
      {"root turns",
       [](Object& r, Object&, Object&, Object&) {
         r.setLocalEulerAngles({0.f, 130.f, 5.f});
       }},
      {"mid scales",
       [](Object&, Object& m, Object&, Object&) {
         m.setLocalScale({1.f, 3.f, 1.f});
       }},
      {"mid placed in the world",
       [](Object&, Object& m, Object&, Object&) {
         m.setPosition({0.f, 8.f, 0.f});
       }},
      {"leaf turned in the world",
       [](Object&, Object&, Object& l, Object&) {
         l.setRotation(quatFromEulerDegrees({0.f, 90.f, 0.f}));
       }},
      {"leaf moved to another root", [](Object&, Object&, Object& l, Object& o) { l.setParent(&o); }},
      {"mid moved to another root", [](Object&, Object& m, Object&, Object& o) { m.setParent(&o); }},
      {"leaf moved to the scene root", [](Object&, Object&, Object& l, Object&) { l.setParent(nullptr); }},
      {"root moves twice unread",
       [](Object& r, Object&, Object&, Object&) {
         r.setLocalPosition({1.f, 1.f, 1.f});
         r.setLocalPosition({2.f, -5.f, 0.5f});
       }},
  };
  for (const Change& c : changes) {
    build();
    // Every pose read (and so kept) before the change.
    for (Object* o : {root, mid, leaf, other}) o->localToWorld();
    const uint64_t before = leaf->transformVersion();
    const Mat4 was = leaf->localToWorld();
    c.apply(*root, *mid, *leaf, *other);
    expectFresh(*leaf, c.name);
    expectFresh(*mid, c.name);
    EXPECT_GT(leaf->transformVersion(), before) << c.name;
    EXPECT_FALSE(sameBits(leaf->localToWorld(), was)) << c.name << ": the change did not move the leaf";
  }
}

TEST_F(TransformTest, VersionMovesOnlyWithAMoveAboveOrAtTheObject) {
  const uint64_t v = leaf->transformVersion();
  other->setLocalPosition({1.f, 2.f, 3.f});  // not above the leaf
  leaf->localToWorld();
  EXPECT_EQ(leaf->transformVersion(), v);
  mid->setLocalScale({1.f, 1.f, 1.f});
  EXPECT_GT(leaf->transformVersion(), v);
}

struct CountingWatcher : TransformWatcher {
  int calls = 0;
  Object* last = nullptr;
  void transformChanged(Object& o) override {
    ++calls;
    last = &o;
  }
};

TEST_F(TransformTest, WatchersHearAPoseGoStaleOncePerRead) {
  CountingWatcher onLeaf, onLeafToo, onOther;
  leaf->addTransformWatcher(onLeaf);
  leaf->addTransformWatcher(onLeafToo);
  other->addTransformWatcher(onOther);
  for (Object* o : {root, mid, leaf, other}) o->position();
  root->setLocalPosition({0.f, 0.f, 0.f});
  EXPECT_EQ(onLeaf.calls, 1);
  EXPECT_EQ(onLeafToo.calls, 1);
  EXPECT_EQ(onLeaf.last, leaf);
  EXPECT_EQ(onOther.calls, 0);
  // Still stale: nothing new to tell until the pose is read again.
  mid->setLocalPosition({0.f, 1.f, 0.f});
  EXPECT_EQ(onLeaf.calls, 1);
  leaf->rotation();
  mid->setLocalPosition({0.f, 2.f, 0.f});
  EXPECT_EQ(onLeaf.calls, 2);
  // Re-parenting is a move too.
  leaf->position();
  leaf->setParent(other);
  EXPECT_EQ(onLeaf.calls, 3);
  leaf->removeTransformWatcher(onLeaf);
  leaf->position();
  leaf->setLocalPosition({9.f, 9.f, 9.f});
  EXPECT_EQ(onLeaf.calls, 3);
  EXPECT_EQ(onLeafToo.calls, 4);
  leaf->removeTransformWatcher(onLeafToo);
  other->removeTransformWatcher(onOther);
}

}  // namespace
}  // namespace bl
