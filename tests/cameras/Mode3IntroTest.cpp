// The end of the mode-3 intro: checkCam_State ends it once the intro
// animation has played (normalized time 1); as a safety net it also ends
// when the intro's state has stopped playing, or after a time-out.
#include <gtest/gtest.h>

#include "cameras/CameraAnimationController.h"
#include "gameplay/Game_Manager.h"
#include "kit/SceneFixture.h"
#include "kit/TorvaneLook.h"
#include "platform/anim/Animator.h"
#include "platform/render/Camera.h"

namespace bl {
namespace {

class Mode3IntroTest : public test::SceneFixture {
 protected:
  // An intro of a two-second clip (or none playing, when `animated` is false).
  void build(bool animated = true) {
    load([animated](Scene& s) {
      auto* gm = s.addRoot("GameManager").addComponent<Game_Manager>();
      gm->driveCamera = Ref<Object>(&s.addRoot("ChaseCamera"));
      gm->driveCamera->addComponent<Camera>();
      gm->driveCanvas = Ref<Object>(&s.addRoot("Controls"));
      gm->CarLife_text = Ref<Text>(s.addRoot("Lives").addComponent<Text>());
      test::giveTorvaneLook(s, *gm);
      Object& level = s.addRoot("Level0");
      Object& intro = level.addChild("IntroCamera");
      intro.addComponent<Camera>()->depth = 10.f;
      auto* anim = intro.addComponent<Animator>();
      AnimationClip clip;
      clip.name = "Fly";
      clip.length = 2.f;
      AnimationCurve curve;
      curve.property = AnimationCurve::Property::LocalPosition;
      curve.times = {0.f, 2.f};
      curve.values = {Vec3(0, 10, -20), Vec3(0, 3, -6)};
      clip.curves.push_back(curve);
      anim->clips.push_back(clip);
      anim->states.push_back(Animator::State{"Fly", "Fly", 1.f});
      anim->rebuild();
      if (!animated) anim->setEnabled(false);
      intro.addComponent<CameraAnimationController>();
      intro.setActive(false);
      gm->Levels = {Ref<Object>(&level)};
      gm->Starting_point = {Ref<Object>(&level.addChild("Start"))};
    });
    frames(1);
    Game_Manager::_Instance->Camera_Anim_Start();
  }
  bool introOn() { return find("Level0/IntroCamera").activeSelf(); }
  bool driving() { return find("ChaseCamera").activeSelf() && find("Controls").activeSelf(); }
  CameraAnimationController& check() { return *find("Level0/IntroCamera").getComponent<CameraAnimationController>(); }
  float normalized() { return find("Level0/IntroCamera").getComponent<Animator>()->normalizedTime(); }
};

TEST_F(Mode3IntroTest, TheIntroHidesTheChaseCameraAndControls) {
  build();
  EXPECT_TRUE(introOn());
  EXPECT_FALSE(find("ChaseCamera").activeSelf());
  EXPECT_FALSE(find("Controls").activeSelf());
}

TEST_F(Mode3IntroTest, ACheckBeforeTheEndChangesNothingAtOneItEnds) {
  build();
  while (normalized() < 0.985f) frames(1);  // about 0.99
  ASSERT_LT(normalized(), 1.f);
  check().checkCam_State();
  EXPECT_TRUE(introOn());
  EXPECT_FALSE(driving());
  while (normalized() < 1.f) frames(1);
  check().checkCam_State();  // the frame the clip reached its end, before any safety net
  EXPECT_FALSE(introOn());
  EXPECT_TRUE(driving());
}

TEST_F(Mode3IntroTest, ItEndsByItselfWhenNothingCallsTheCheck) {
  build();
  runFor(1.9f);
  EXPECT_TRUE(introOn());
  runFor(0.2f);
  EXPECT_FALSE(introOn());
  EXPECT_TRUE(driving());
}

TEST_F(Mode3IntroTest, AnIntroThatNeverPlaysEndsAfterTheTimeOut) {
  build(/*animated=*/false);
  runFor(CameraAnimationController::kIntroTimeout - 0.5f);
  EXPECT_TRUE(introOn());
  EXPECT_FALSE(driving());
  runFor(0.6f);
  EXPECT_FALSE(introOn());
  EXPECT_TRUE(driving());
}

TEST_F(Mode3IntroTest, OnceEndedItLeavesLaterCameraSwitchesAlone) {
  build();
  runFor(2.2f);
  ASSERT_TRUE(driving());
  find("ChaseCamera").setActive(false);  // e.g. the finish view takes over
  runFor(40.f);
  EXPECT_FALSE(find("ChaseCamera").activeSelf());
}

}  // namespace
}  // namespace bl
