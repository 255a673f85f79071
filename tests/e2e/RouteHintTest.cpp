// Every level carries a route hint for the autopilot, and it ends where the
// level's goal is: the bay's centre, the finish line, the delivery bay. The
// points are in the level object's frame.
#include <gtest/gtest.h>

#include <string>

#include "E2eKit.h"
#include "app/bot/RouteHint.h"
#include "platform/Object.h"
#include "platform/Scene.h"

namespace bl::e2e {
namespace {

struct GoalCase {
  const char* scene;
  const char* level;  // path of the level objects, with %d for the number
  int count;
  const char* goal;  // the goal's name among the level's children
};

std::string levelPath(const GoalCase& c, int n) {
  std::string path = c.level;
  return path.replace(path.find("%d"), 2, std::to_string(n));
}

TEST(RouteHint, EveryLevelsRouteEndsAtItsGoal) {
  const GoalCase cases[] = {{"GamePlay", "Levels/Level%d", 20, "Bay"},
                            {"GamePlay2", "Levels/Level%d", 20, "Bay"},
                            {"GamePlay_Torvane", "Levels/Level%d", 20, "Finish"},
                            {"TruckMission", "Levels/Level%d", 5, "Goal"}};
  test::TempFolder data("routes");
  Game g(data.path(), "MainMenu");
  for (const GoalCase& c : cases) {
    g.run(std::string("load ") + c.scene);
    for (int n = 0; n < c.count; ++n) {
      SCOPED_TRACE(std::string(c.scene) + " level " + std::to_string(n));
      Object* level = g.engine().activeScene()->find(levelPath(c, n));
      ASSERT_NE(level, nullptr);
      auto* hint = level->getComponent<RouteHint>();
      ASSERT_NE(hint, nullptr) << "no route hint";
      ASSERT_GE(hint->points.size(), 2u);
      EXPECT_LT(hint->reverseFrom, static_cast<int>(hint->points.size()) - 1);
      Object* goal = level->findChild(c.goal);
      ASSERT_NE(goal, nullptr);
      const Vec3 end = hint->worldPoints().back();
      EXPECT_NEAR(end.x, goal->position().x, 0.05f);
      EXPECT_NEAR(end.z, goal->position().z, 0.05f);
    }
  }
}

TEST(RouteHint, PointsFollowTheLevelObject) {
  test::TempFolder data("route-frame");
  Game g(data.path(), "MainMenu");
  g.run("load GamePlay");
  Object* level = g.engine().activeScene()->find("Levels/Level2");
  ASSERT_NE(level, nullptr);
  auto* hint = level->getComponent<RouteHint>();
  ASSERT_NE(hint, nullptr);
  const Vec3 local = hint->points.front();
  level->setPosition(Vec3(10.f, 0.f, -4.f));
  level->setRotation(quatFromEulerDegrees(Vec3(0.f, 90.f, 0.f)));
  const Vec3 world = hint->worldPoints().front();
  // A quarter turn about the vertical: local +z becomes world +x.
  EXPECT_NEAR(world.x, 10.f + local.z, 1e-3f);
  EXPECT_NEAR(world.z, -4.f - local.x, 1e-3f);
}

}  // namespace
}  // namespace bl::e2e
