// A held pedal, arrow or handbrake shows that it is held: ringed in white
// and lit, where at rest it is a dim translucent button.
#include <algorithm>

#include "HostTestKit.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/DrivingControls.h"
#include "platform/vehicle/VehicleKit.h"

namespace bl::test {
namespace {

using Control = DrivingControls::Control;

float brightness(const Vec3& c) { return (c.r + c.g + c.b) / 3.f; }

TEST_F(HostFixture, HeldControlsAreRingedAndLit) {
  load([](Scene& s) { s.addRoot("DriveCanvas").addComponent<DrivingControls>(); });
  if (!loop) return;
  VehicleKit& kit = engine->system<VehicleKit>();
  DrivingControls& controls = *kit.drivingControls();
  const Vec2 screen(kWidth, kHeight);
  ASSERT_TRUE(frames(1));  // the loop has set the screen's safe area
  const UiRect safe = engine->system<UiSystem>().safeArea();
  for (Control c : {Control::Throttle, Control::Brake, Control::Left, Control::Handbrake}) {
    SCOPED_TRACE(static_cast<int>(c));
    Vec2 centre(0.f);
    float radius = 0.f;
    for (const auto& w : controls.layout(kit.controlScheme(), screen, safe))
      if (w.control == c) centre = w.centre, radius = w.radius;
    ASSERT_GT(radius, 0.f);
    // Inside the rim, and a point of the body clear of its label.
    const int rimX = static_cast<int>(centre.x), rimY = static_cast<int>(centre.y - radius * 0.93f);
    const int bodyX = static_cast<int>(centre.x - radius * 0.6f), bodyY = static_cast<int>(centre.y + radius * 0.5f);
    controls.setPressed(c, false);
    ASSERT_TRUE(frames(2));
    host::PixelImage rest = shot();
    controls.setPressed(c, true);
    ASSERT_TRUE(frames(2));
    host::PixelImage held = shot();
    const Vec3 ring = pixelAt(held, rimX, rimY);
    EXPECT_GT(std::min({ring.r, ring.g, ring.b}), 0.8f) << "the rim of a held control is white";
    EXPECT_LT(std::min({pixelAt(rest, rimX, rimY).r, pixelAt(rest, rimX, rimY).g, pixelAt(rest, rimX, rimY).b}), 0.6f)
        << "at rest it is not";
    EXPECT_GT(brightness(pixelAt(held, bodyX, bodyY)), brightness(pixelAt(rest, bodyX, bodyY)) + 0.12f)
        << "a held control is lit";
    controls.setPressed(c, false);
  }
}

}  // namespace
}  // namespace bl::test
