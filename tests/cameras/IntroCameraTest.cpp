// The level intro camera sequence with a driven clock: 15 s of intro
// cameras with the controls hidden, the skip button after 6 s, skipping at
// any stage, standing still while the game is paused.
#include <gtest/gtest.h>

#include <string>

#include "cameras/playercamerascrips.h"
#include "kit/SceneFixture.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"

namespace bl {
namespace {

class IntroCameraTest : public test::SceneFixture {
 protected:
  void SetUp() override {
    load([](Scene& s) {
      Object& canvas = s.addRoot("Canvas");
      Object& controls = canvas.addChild("Controls");
      Object& skipButton = canvas.addChild("Skip");
      skipButton.setActive(false);
      Object& chase = s.addRoot("ChaseCamera");
      chase.addComponent<Camera>();
      Object& intro = s.addRoot("Intro");
      Object& volume = s.addRoot("Volume");
      volume.addComponent<BoxCollider>()->isTrigger = true;
      auto* seq = volume.addComponent<playercamerascrips>();
      for (int i = 0; i < playercamerascrips::kCameraCount; ++i) {
        Object& cam = intro.addChild("Cam" + std::to_string(i + 1));
        cam.addComponent<Camera>()->depth = 10.f;
        cam.setActive(false);
        seq->*playercamerascrips::kCameras[i] = Ref<Object>(&cam);
      }
      seq->driveCanvas = Ref<Object>(&controls);
      seq->SkipButton = Ref<Object>(&skipButton);
      seq->driveCamera = Ref<Object>(&chase);
      s.addRoot("Rig").setTag("LevelCamera");
      s.find("Rig")->addComponent<BoxCollider>();
      s.addRoot("Car").setTag("Player");
      s.find("Car")->addComponent<BoxCollider>();
    });
    frames(1);
    seq = find("Volume").getComponent<playercamerascrips>();
  }
  void contact(const char* who) { seq->onTriggerEnter(*find(who).getComponent<BoxCollider>()); }
  bool shown(const char* path) { return find(path).activeSelf(); }
  int introCamerasOn() {
    int n = 0;
    for (auto& cam : find("Intro").children()) n += cam->activeSelf();
    return n;
  }
  int activeCameras() {
    int n = 0;
    for (auto& root : scene().roots()) {
      std::function<void(Object&)> visit = [&](Object& o) {
        if (auto* c = o.getComponent<Camera>()) n += c->isActiveAndEnabled();
        for (auto& child : o.children()) visit(*child);
      };
      visit(*root);
    }
    return n;
  }
  void expectDriving() {
    EXPECT_EQ(introCamerasOn(), 0);
    EXPECT_EQ(activeCameras(), 1);
    EXPECT_TRUE(shown("ChaseCamera"));
    EXPECT_TRUE(shown("Canvas/Controls"));
    EXPECT_FALSE(shown("Canvas/Skip"));
  }

  playercamerascrips* seq = nullptr;
};

TEST_F(IntroCameraTest, RunsFifteenSecondsWithTheSkipButtonAfterSix) {
  contact("Rig");
  EXPECT_EQ(introCamerasOn(), 15);
  EXPECT_FALSE(shown("Canvas/Controls"));
  EXPECT_FALSE(shown("Canvas/Skip"));
  runFor(5.96f);
  EXPECT_FALSE(shown("Canvas/Skip"));
  runFor(0.06f);
  EXPECT_TRUE(shown("Canvas/Skip"));
  runFor(8.9f);  // 14.92 s
  EXPECT_EQ(introCamerasOn(), 15);
  EXPECT_FALSE(shown("Canvas/Controls"));
  EXPECT_TRUE(shown("ChaseCamera"));  // the sequence leaves the chase camera alone
  runFor(0.1f);
  expectDriving();
}

TEST_F(IntroCameraTest, OnlyTheLevelCameraBodyStartsIt) {
  contact("Car");
  EXPECT_EQ(introCamerasOn(), 0);
  EXPECT_TRUE(shown("Canvas/Controls"));
}

TEST_F(IntroCameraTest, APauseStretchesBothWaits) {
  contact("Rig");
  runFor(3.f);
  engine.time().setTimeScale(0.f);
  runFor(10.f);
  EXPECT_FALSE(shown("Canvas/Skip"));
  EXPECT_EQ(introCamerasOn(), 15);
  engine.time().setTimeScale(1.f);
  runFor(3.04f);
  EXPECT_TRUE(shown("Canvas/Skip"));
  runFor(9.f);
  expectDriving();
}

TEST_F(IntroCameraTest, SkipAtAnyStageLeavesOnlyTheChaseCamera) {
  const float skipAt[] = {6.1f, 10.f, 14.9f};
  for (float t : skipAt) {
    SetUp();
    contact("Rig");
    runFor(t);
    ASSERT_TRUE(shown("Canvas/Skip")) << t;
    find("ChaseCamera").setActive(false);  // whatever switched it off, skip brings it back
    EXPECT_TRUE(seq->call("skip"));
    expectDriving();
    runFor(20.f);  // the waiting run changes nothing afterwards
    expectDriving();
  }
}

TEST_F(IntroCameraTest, AfterASkipASecondRunCannotBringTheSkipButtonBack) {
  contact("Rig");
  runFor(2.f);
  contact("Rig");
  runFor(6.f);
  seq->skip();
  runFor(20.f);
  expectDriving();
}

TEST_F(IntroCameraTest, OverlappingRunsEndWithTheFirst) {
  contact("Rig");
  runFor(10.f);
  contact("Rig");  // a second contact runs a second sequence
  runFor(5.04f);   // 15 s after the first contact: the first run ends it all
  EXPECT_EQ(introCamerasOn(), 0);
  EXPECT_TRUE(shown("Canvas/Controls"));
  EXPECT_FALSE(shown("Canvas/Skip"));
  runFor(1.f);  // 6 s after the second contact its skip button shows again
  EXPECT_TRUE(shown("Canvas/Skip"));
  runFor(9.f);  // and its own end hides it
  expectDriving();
}

TEST_F(IntroCameraTest, FifteenCamerasThenControlsSkipAndChaseCamera) {
  const ClassInfo* info = Registry::global().find("playercamerascrips");
  ASSERT_NE(info, nullptr);
  ASSERT_EQ(info->fields.size(), 18u);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(info->fields[i].name, "cameras" + std::to_string(i + 1));
  EXPECT_EQ(info->fields[15].name, "driveCanvas");
  EXPECT_EQ(info->fields[16].name, "SkipButton");
  EXPECT_EQ(info->fields[17].name, "driveCamera");
  ASSERT_NE(info->findOp("skip"), nullptr);

  EXPECT_EQ(seq->cameras7.get(), &find("Intro/Cam7"));
  // Each reference is needed: a scene missing one is refused by name.
  EXPECT_EQ(seq->validate(), "");
  seq->cameras7.reset();
  EXPECT_NE(seq->validate().find("cameras7"), std::string::npos);
}

}  // namespace
}  // namespace bl
