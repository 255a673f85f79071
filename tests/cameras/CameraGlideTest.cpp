// The marker glide: at each press the object jumps to where a steady glide
// begun at scene start would be; never moved without a press; markers on
// one spot count as already arrived.
#include <gtest/gtest.h>

#include <cmath>

#include "cameras/camerarool.h"
#include "kit/SceneFixture.h"

namespace bl {
namespace {

class CameraGlideTest : public test::SceneFixture {
 protected:
  void build(Vec3 from, Vec3 to, float speed) {
    load([=](Scene& s) {
      s.addRoot("Start").setLocalPosition(from);
      s.addRoot("End").setLocalPosition(to);
      Object& cam = s.addRoot("Camera");
      cam.setLocalPosition({0, 50, 0});
      auto* glide = cam.addComponent<camerarool>();
      glide->startMarker = Ref<Object>(s.find("Start"));
      glide->endMarker = Ref<Object>(s.find("End"));
      glide->speed = speed;
    });
  }
  void press() {
    engine.input().setPointer({10, 10}, true);
    frames(1);
    engine.input().setPointer({10, 10}, false);
  }
  Vec3 where() { return find("Camera").position(); }
};

TEST_F(CameraGlideTest, APressAtTheStartLeavesItOnTheStartMarker) {
  build({0, 0, 0}, {10, 0, 0}, 2.f);
  press();  // the scene's first frame
  EXPECT_EQ(where(), Vec3(0, 0, 0));
  auto* glide = find("Camera").getComponent<camerarool>();
  EXPECT_FLOAT_EQ(glide->journeyLength, 10.f);
  EXPECT_NEAR(glide->startTime, engine.time().time(), 1e-6);
}

TEST_F(CameraGlideTest, NeverMovesWithoutAPress) {
  build({0, 0, 0}, {10, 0, 0}, 2.f);
  runFor(3.f);
  EXPECT_EQ(where(), Vec3(0, 50, 0));
}

TEST_F(CameraGlideTest, EachPressJumpsToTheSteadyGlide) {
  struct Case {
    float after;  // seconds of game time after the start
    float x;
  } cases[] = {{1.f, 2.f}, {2.5f, 5.f}, {5.f, 10.f}, {8.f, 10.f}};
  for (auto& c : cases) {
    build({0, 0, 0}, {10, 0, 0}, 2.f);
    frames(1);
    runFor(c.after - 0.02f);
    press();  // this frame brings the clock to `after`
    EXPECT_NEAR(where().x, c.x, 1e-3f) << c.after;
    EXPECT_FLOAT_EQ(where().y, 0.f);
  }
}

TEST_F(CameraGlideTest, MarkersAreReadAtThePress) {
  build({0, 0, 0}, {10, 0, 0}, 2.f);
  runFor(2.5f);  // half way by the clock
  find("End").setPosition({0, 0, 20});
  press();
  EXPECT_NEAR(where().z, 10.f, 0.1f);
  EXPECT_NEAR(where().x, 0.f, 1e-4f);
}

TEST_F(CameraGlideTest, MarkersOnOneSpotCountAsArrived) {
  build({3, 4, 5}, {3, 4, 5}, 2.f);
  press();
  EXPECT_EQ(where(), Vec3(3, 4, 5));
  runFor(1.f);
  press();
  Vec3 p = where();
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  EXPECT_EQ(p, Vec3(3, 4, 5));
  EXPECT_EQ(find("Camera").getComponent<camerarool>()->fraction(0.f), 1.f);
}

}  // namespace
}  // namespace bl
