// The on-screen driving controls sit under the scene's own panels: an open
// panel covers them, and they vanish while their controls object is off.
#include <SDL.h>

#include "HostTestKit.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/DrivingControls.h"
#include "platform/vehicle/VehicleKit.h"

namespace bl::test {
namespace {

const Vec4 kPanel{0.9f, 0.1f, 0.1f, 1.f};

struct ControlsScene {
  Object* controls = nullptr;
  Object* panel = nullptr;
  void build(Scene& s) {
    controls = &s.addRoot("DriveCanvas");
    controls->addComponent<DrivingControls>();
    Object& canvas = s.addRoot("Canvas");
    canvas.addComponent<Canvas>();
    canvas.addComponent<RectTransform>();
    panel = &canvas.addChild("PausePanel");
    auto* rect = panel->addComponent<RectTransform>();
    rect->anchorMin = Vec2(0.f);
    rect->anchorMax = Vec2(1.f);
    rect->sizeDelta = Vec2(0.f);
    panel->addComponent<Image>()->color = kPanel;
  }
};

TEST_F(HostFixture, DrivingControlsDrawUnderPanelsAndNotWhileTheirObjectIsOff) {
  ControlsScene scene;
  load([&](Scene& s) { scene.build(s); });
  if (!loop) return;
  VehicleKit& kit = engine->system<VehicleKit>();
  ASSERT_NE(kit.drivingControls(), nullptr);
  // A point of the throttle pedal below its label, where the loop's first
  // frame (which sets the window's margin) puts it.
  ASSERT_TRUE(frames(1));
  Vec2 at(0.f);
  const Vec2 screen(kWidth, kHeight);
  for (const DrivingControls::Widget& w :
       kit.drivingControls()->layout(kit.controlScheme(), screen, engine->system<UiSystem>().safeArea()))
    if (w.control == DrivingControls::Control::Throttle) at = w.centre + Vec2(0.f, w.radius * 0.7f);
  ASSERT_GT(at.x, 0.f) << "the control scheme shows no throttle pedal";
  const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);

  // The open panel covers the pedal.
  ASSERT_TRUE(frames(2));
  Vec3 covered = pixelAt(shot(), x, y);
  EXPECT_TRUE(near(covered, Vec3(kPanel), 0.03f)) << covered.r << " " << covered.g << " " << covered.b;

  // Panel closed: the green pedal shows.
  scene.panel->setActive(false);
  ASSERT_TRUE(frames(2));
  Vec3 pedal = pixelAt(shot(), x, y);
  EXPECT_GT(pedal.g, pedal.r + 0.1f) << pedal.r << " " << pedal.g << " " << pedal.b;

  // Controls object off (intro camera, barrier cut-scene): only the
  // backdrop, as at the same height away from every control.
  scene.controls->setActive(false);
  ASSERT_TRUE(frames(2));
  host::PixelImage image = shot();
  EXPECT_TRUE(near(pixelAt(image, x, y), pixelAt(image, kWidth / 2, y), 0.02f));
}

TEST_F(HostFixture, AFingerOnAPanelDoesNotWorkTheControlsBeneath) {
  ControlsScene scene;
  load([&](Scene& s) {
    scene.build(s);
    scene.panel->getComponent<Image>()->raycastTarget = true;
  });
  if (!loop) return;
  VehicleKit& kit = engine->system<VehicleKit>();
  ASSERT_NE(kit.drivingControls(), nullptr);
  ASSERT_TRUE(frames(1));
  Vec2 at(0.f);
  const Vec2 screen(kWidth, kHeight);
  for (const DrivingControls::Widget& w :
       kit.drivingControls()->layout(kit.controlScheme(), screen, engine->system<UiSystem>().safeArea()))
    if (w.control == DrivingControls::Control::Throttle) at = w.centre;
  ASSERT_GT(at.x, 0.f) << "the control scheme shows no throttle pedal";

  // Held down on the pedal while the panel covers it: the UI takes it.
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.windowID = loop->window().id();
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = SDL_PRESSED;
  e.button.x = static_cast<int>(at.x);
  e.button.y = static_cast<int>(at.y);
  SDL_PushEvent(&e);
  ASSERT_TRUE(frames(2));
  EXPECT_FALSE(kit.drivingControls()->pressed(DrivingControls::Control::Throttle));

  // Lifted, the panel closed, pressed again: now it works the pedal.
  e.type = SDL_MOUSEBUTTONUP;
  e.button.state = SDL_RELEASED;
  SDL_PushEvent(&e);
  ASSERT_TRUE(frames(1));
  scene.panel->setActive(false);
  ASSERT_TRUE(frames(1));
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.state = SDL_PRESSED;
  SDL_PushEvent(&e);
  ASSERT_TRUE(frames(2));
  EXPECT_TRUE(kit.drivingControls()->pressed(DrivingControls::Control::Throttle));
}

}  // namespace
}  // namespace bl::test
