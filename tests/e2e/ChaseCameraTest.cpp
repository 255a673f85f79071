// The autopilot drives every level of every mode, reversing into the bays
// that want it, once in each camera view; on every frame the gameplay
// camera shows, its eye is outside every collider of the level (the car's
// own included) and the car's centre is on the screen with nothing solid
// between them.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "E2eKit.h"
#include "app/bot/Autoplay.h"
#include "platform/Object.h"
#include "platform/SolidProbe.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderModel.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleKit.h"

namespace bl::e2e {
namespace {

constexpr float kAspect = 16.f / 9.f;
constexpr int kSightEvery = 10;  // frames between checks of the line of sight

struct ViewCase {
  CameraView view;
};

void PrintTo(const ViewCase& c, std::ostream* os) { *os << VehicleKit::viewName(c.view); }

class GameplayCameraOnEveryLevel : public ::testing::TestWithParam<ViewCase> {};

TEST_P(GameplayCameraOnEveryLevel, KeepsOutOfCollidersAndSeesTheCar) {
  test::TempFolder data(std::string("camera-") + VehicleKit::viewName(GetParam().view));
  Game game(data.path());
  Engine& engine = game.engine();
  engine.system<VehicleKit>().setCameraView(GetParam().view);
  std::string where;  // "mode M level L"
  int checked = 0, faults = 0, frame = 0;
  engine.setFrameHook([&](float seconds) {
    ++frame;
    Camera* shown = engine.system<RenderModel>().shownCamera();
    ChaseCamera* chase = shown ? shown->object().getComponent<ChaseCamera>() : nullptr;
    VehicleController* car = chase ? chase->playerVehicle() : nullptr;
    if (!car || !car->object().activeInHierarchy() || faults >= 5) return seconds;
    const Scene& scene = *engine.activeScene();
    const Vec3 eye = shown->object().position();
    Vec3 centre, half;
    if (!car->chassisBounds(centre, half)) return seconds;
    centre = car->object().position() + glm::normalize(car->object().rotation()) * centre;
    ++checked;
    std::string fault;
    const test::SolidSet solids(scene);
    if (std::string inside = solids.at(eye, shown->nearPlane); !inside.empty()) fault = "the eye is inside " + inside;
    else if (!test::onScreen(*shown, kAspect, centre)) fault = "the car's centre is off the screen";
    else if (frame % kSightEvery == 0)
      if (std::string hides = solids.between(eye, centre, &car->object()); !hides.empty())
        fault = hides + " hides the car";
    if (!fault.empty()) {
      ++faults;
      ADD_FAILURE() << where << ", frame " << frame << ": " << fault << " (eye " << eye.x << "," << eye.y << ","
                    << eye.z << ")";
    }
    return seconds;
  });
  Autoplay bot(game.runner());
  for (const std::string& mode : Autoplay::modes()) {
    const int count = bot.levelCount(mode);
    for (int level = 0; level < count; ++level) {
      where = "mode " + mode + " level " + std::to_string(level);
      std::string why;
      Autoplay::Result r = bot.play(mode, level, why);
      EXPECT_TRUE(r.won) << where << ": " << why;
    }
  }
  engine.setFrameHook({});
  EXPECT_GT(checked, 20000);  // every level was watched, not just a few frames
}

INSTANTIATE_TEST_SUITE_P(Views, GameplayCameraOnEveryLevel,
                         ::testing::Values(ViewCase{CameraView::Chase}, ViewCase{CameraView::High},
                                           ViewCase{CameraView::TopDown}),
                         [](const auto& info) { return std::string(VehicleKit::viewName(info.param.view)); });

}  // namespace
}  // namespace bl::e2e
